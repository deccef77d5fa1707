#include "platform/printing/qt_text_printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/printing/print_job_status.h"
#include "platform/printing/printed_lines.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

constexpr qreal kLeastMarginMm = 15;
constexpr qint64 kProgressAfterMs = 500;
constexpr qint64 kEventPassEveryMs = 25;

// Margins of at least 15 mm, wider where the printer cannot print that close to the edge.
void KeepInsidePrintableArea(QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    layout.setMargins(
        {std::max(least.left(), kLeastMarginMm), std::max(least.top(), kLeastMarginMm),
         std::max(least.right(), kLeastMarginMm), std::max(least.bottom(), kLeastMarginMm)});
    printer.setPageLayout(layout);
}

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Where printing has got to: a text line (from `pos` to `lineEnd`) is being printed. Only CR LF
// ends a line of the editor text; a lone CR or LF inside one breaks it where it stands, as the
// editor shows it.
struct Position {
    qsizetype pos = 0;
    qsizetype lineEnd = 0;
    bool done = false;
};

qsizetype LineEnd(const QString& text, qsizetype from) {
    const QChar* data = text.constData();
    qsizetype end = from;
    while (end < text.size() && !IsLineBreak(data[end])) ++end;
    return end;
}

Position Start(const QString& text) {
    return {0, LineEnd(text, 0), false};
}

// The position after the line break at the end of the current line, or done after the last.
Position NextLine(const QString& text, Position at) {
    qsizetype next = at.lineEnd;
    if (next == text.size()) return {next, next, true};
    next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
    return {next, LineEnd(text, next), false};
}

// Shown once a job has taken half a second; it answers the window system a few dozen times a
// second from then on, and its Cancel ends the job unsent. Application-modal: nothing else can
// start meanwhile, a second print on the same printer least of all.
class PrintProgress {
public:
    explicit PrintProgress(qsizetype total) : total_(std::max<qsizetype>(total, 1)) {
        clock_.start();
    }
    ~PrintProgress() {
        if (dialog_) QApplication::restoreOverrideCursor();
    }
    // False once the user has cancelled.
    bool Update(qsizetype done) {
        const qint64 now = clock_.elapsed();
        if (now - lastPass_ < kEventPassEveryMs) return true;
        lastPass_ = now;
        if (!dialog_) {
            if (now < kProgressAfterMs) return true;
            Show();
        }
        dialog_->setValue(static_cast<int>(1000 * done / total_));  // processes events too
        return !dialog_->wasCanceled();
    }

private:
    void Show() {
        dialog_ = std::make_unique<QProgressDialog>("Printing...", "Cancel", 0, 1000,
                                                    QApplication::activeWindow());
        dialog_->setObjectName("printprogress");
        dialog_->setWindowTitle("Print");
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        // The pointer says the program is busy, but that the dialog still takes a click.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        dialog_->show();
    }

    qsizetype total_;
    QElapsedTimer clock_;
    qint64 lastPass_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

// Lays the text out a page at a time, each printed line whole on one page.
class Pages {
public:
    Pages(const QString& text, QPrinter& printer, PrintProgress& progress)
        : text_(text),
          breaker_(QApplication::font(), &printer, printer.pageRect(QPrinter::DevicePixel).width()),
          pageHeight_(printer.pageRect(QPrinter::DevicePixel).height()),
          progress_(progress) {}

    // Lays out the page that starts at `from`, drawing it when painter is given. Returns where
    // the next page starts; false in cancelled when the user cancelled meanwhile.
    Position Page(Position from, QPainter* painter, bool* cancelled) {
        qreal y = 0;
        Position at = from;
        while (!at.done) {
            const PrintedLine printed = breaker_.LineAt(text_, at.pos, at.lineEnd);
            const QTextLine line = printed.line();
            if (y > 0 && y + line.height() > pageHeight_) break;  // it goes on the next page
            if (painter != nullptr) line.draw(painter, {0, y});
            y += line.height();
            at.pos += printed.length;
            if (at.pos >= at.lineEnd) at = NextLine(text_, at);
            if (!progress_.Update(at.pos)) {
                *cancelled = true;
                break;
            }
        }
        return at;
    }

private:
    const QString& text_;
    PrintedLineBreaker breaker_;
    qreal pageHeight_;
    PrintProgress& progress_;
};

// Draws every page, in the order the printer asks for; false when cancelled.
bool DrawPages(const QString& text, QPrinter& printer, QPainter& painter) {
    const bool reversed = printer.pageOrder() == QPrinter::LastPageFirst;
    // Printing last page first lays the text out twice: once to find where each page starts.
    PrintProgress progress(reversed ? 2 * text.size() : text.size());
    Pages pages(text, printer, progress);
    bool cancelled = false;
    if (!reversed) {
        for (Position at = Start(text); !cancelled;) {
            at = pages.Page(at, &painter, &cancelled);
            if (at.done || cancelled) break;
            printer.newPage();
        }
        return !cancelled;
    }
    std::vector<Position> starts;
    for (Position at = Start(text); !at.done && !cancelled;) {
        starts.push_back(at);
        at = pages.Page(at, nullptr, &cancelled);
    }
    if (starts.empty()) starts.push_back(Start(text));  // an empty text is one empty page
    PrintProgress drawing(text.size());
    Pages drawn(text, printer, drawing);
    for (auto page = starts.rbegin(); page != starts.rend() && !cancelled; ++page) {
        if (page != starts.rbegin()) printer.newPage();
        drawn.Page(*page, &painter, &cancelled);
    }
    return !cancelled;
}

std::string WhyNotStarted(const QPrinter& printer) {
    // Without a print server Qt falls back to PDF output with no file to write to.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        return "No printer is set up.";
    }
    return "The printer could not start the job.";
}

PrintOutcome Failed(std::string reason) {
    return {PrintOutcome::Kind::Failed, std::move(reason)};
}

}  // namespace

PrintOutcome QtTextPrinter::PrintText(const std::string& editorText, const std::string& jobName) {
    QPrinter& printer = printer_();
    // The whole text, whatever range the dialog offered.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setDocName(ToQString(jobName));
    KeepInsidePrintableArea(printer);
    const QString text = ToQString(editorText);
    QPainter painter;
    if (!painter.begin(&printer)) return Failed(WhyNotStarted(printer));
    if (!DrawPages(text, printer, painter)) {
        printer.abort();
        painter.end();
        return {PrintOutcome::Kind::Cancelled, {}};
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return Failed("The printer could not finish the job.");
    }
    if (printer.outputFormat() != QPrinter::NativeFormat) return {};
    if (std::string refusal = LastJobRefusal(); !refusal.empty()) return Failed(refusal);
    if (std::string wait = WhyJobsWait(printer.printerName().toStdString()); !wait.empty()) {
        return {PrintOutcome::Kind::Waiting, wait};
    }
    return {};
}

}  // namespace corvelle
