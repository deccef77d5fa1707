#include "editor/qt_text_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>
#include <memory>

#include "editor/editor_text.h"
#include "platform/print_job_status.h"

namespace corvelle {

namespace {

// The text laid out on the printer's pages, measured in the printer's own pixels so that fonts
// keep their point sizes.
std::unique_ptr<QTextDocument> LayOut(const std::string& editorText, QPrinter& printer) {
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&printer);
    document->setDocumentMargin(0);  // the printer's margins are the only ones
    QTextOption option = document->defaultTextOption();
    // A path or a long argument has no spaces to break at, and must not be cut off.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    // Same lines as the editor shows: CR LF ends a line, a lone LF breaks it on screen too.
    document->setPlainText(EditorBytesToWidgetText(editorText));
    document->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    return document;
}

void DrawPage(QPainter& painter, QTextDocument& document, int page) {
    const QSizeF size = document.pageSize();
    const QRectF area(0, page * size.height(), size.width(), size.height());
    painter.save();
    painter.translate(0, -area.top());
    document.drawContents(&painter, area);
    painter.restore();
}

std::string WhyNotStarted(const QPrinter& printer) {
    // Without a print server Qt falls back to PDF output with no file to write to.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        return "No printer is set up.";
    }
    return "The printer could not start the job.";
}

}  // namespace

std::string QtTextPrinter::PrintText(const std::string& editorText) {
    QPrinter& printer = printer_();
    // The whole text, whatever range the dialog offered.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    const std::unique_ptr<QTextDocument> document = LayOut(editorText, printer);
    QPainter painter;
    if (!painter.begin(&printer)) return WhyNotStarted(printer);
    const int pages = document->pageCount();
    const bool reversed = printer.pageOrder() == QPrinter::LastPageFirst;
    for (int i = 0; i < pages; ++i) {
        if (i > 0) printer.newPage();
        DrawPage(painter, *document, reversed ? pages - 1 - i : i);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return "The printer could not finish the job.";
    }
    return printer.outputFormat() == QPrinter::NativeFormat ? LastJobRefusal() : std::string();
}

}  // namespace corvelle
