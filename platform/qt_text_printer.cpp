#include "platform/qt_text_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>
#include <memory>
#include <string_view>

#include "platform/print_job_status.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// The text as the document takes it: a block a line, and only CR LF ends a line. A lone CR or
// LF inside one breaks it where it stands, as the editor shows it, and is not lost.
QString DocumentText(std::string_view editorText) {
    const QString text = ToQString(editorText);
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            lines += u'\n';
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            lines += QChar::LineSeparator;
        } else {
            lines += c;
        }
    }
    return lines;
}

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
    document->setPlainText(DocumentText(editorText));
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
