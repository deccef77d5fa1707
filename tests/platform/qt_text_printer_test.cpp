#include "platform/printing/qt_text_printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/printed_pdf.h"

namespace corvelle::testing {
namespace {

TEST(QtTextPrinter, SaysSoWhenThereIsNoPrinter) {
    // No printer name: the state Qt leaves the printer in when no print server answers.
    QPrinter printer;
    printer.setPrinterName({});
    QtTextPrinter text([&]() -> QPrinter& { return printer; });
    const PrintOutcome outcome = text.PrintText("ECHO.x", "x.qvx");
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
    EXPECT_EQ(outcome.reason, "No printer is set up.");
}

// The program's printer on a PDF file, read back with pdftotext.
class PdfPrinting : public ::testing::Test {
protected:
    PdfPrinting() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    PrintOutcome Print(const std::string& text, const std::string& job = "script.qvx") {
        return textPrinter.PrintText(text, job);
    }
    QList<QStringList> Pages(const std::string& text) {
        EXPECT_EQ(Print(text).kind, PrintOutcome::Kind::Printed);
        return PdfPages(pdf);
    }
    static QStringList Joined(const QList<QStringList>& pages) {
        QStringList lines;
        for (const QStringList& page : pages) lines << page;
        return lines;
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath("out.pdf");
    QPrinter printer;
    QtTextPrinter textPrinter{[this]() -> QPrinter& { return printer; }};
};

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += "\r\n";
        text += "ECHO.line " + std::to_string(i);
    }
    return text;
}

// A line at the foot of a page is printed there or at the top of the next, never on both.
TEST_F(PdfPrinting, EveryLineIsPrintedOnceOnOnePage) {
    for (const int count : {1, 200, 3000}) {
        const std::string text = NumberedLines(count);
        const QList<QStringList> pages = Pages(text);
        ASSERT_FALSE(pages.isEmpty()) << count;
        const QStringList lines = Joined(pages);
        EXPECT_EQ(lines.size(), count);
        EXPECT_TRUE(lines.join("\r\n").toStdString() == text) << count;
        if (count > 100) {
            EXPECT_GT(pages.size(), 1) << count;
        }
        for (const QStringList& page : pages) EXPECT_FALSE(page.isEmpty()) << count;
    }
}

// A line wider than the page wraps, at spaces where it has them and anywhere where it has
// none, and loses no character.
TEST_F(PdfPrinting, ALongLineWrapsOverPagesWithEveryCharacterKept) {
    std::string words = "ECHO.";
    for (int i = 0; words.size() < 60000; ++i) words += "word" + std::to_string(i) + " ";
    words.pop_back();
    std::string digits;
    for (int i = 0; digits.size() < 100000; ++i) digits += std::to_string(i % 10);
    const struct {
        const char* name;
        std::string line;
        const char* joiner;
    } cases[] = {
        {"words", words, " "},
        {"no space", digits, ""},
        {"narrow letters, more of them to a line than usual", std::string(30000, 'i'), ""},
    };
    for (const auto& c : cases) {
        const QList<QStringList> pages = Pages("ECHO.before\r\n" + c.line + "\r\nECHO.after");
        QStringList lines = Joined(pages);
        ASSERT_GT(lines.size(), 3) << c.name;
        EXPECT_GT(pages.size(), 1) << c.name;
        EXPECT_EQ(lines.takeFirst().toStdString(), "ECHO.before") << c.name;
        EXPECT_EQ(lines.takeLast().toStdString(), "ECHO.after") << c.name;
        EXPECT_TRUE(lines.join(c.joiner).toStdString() == c.line) << c.name;
    }
}

// No word comes nearer than 15 mm to an edge of the paper, on any page.
TEST_F(PdfPrinting, PrintsWithMarginsOfAtLeastFifteenMillimetres) {
    constexpr double kMargin = 15 / 25.4 * 72;  // in points
    std::string text;
    for (int i = 0; i < 150; ++i) text += "ECHO." + std::string(200, 'W') + " tail\r\n";
    ASSERT_EQ(Print(text).kind, PrintOutcome::Kind::Printed);
    const QList<PdfPage> pages = PdfWordBoxes(pdf);
    ASSERT_GT(pages.size(), 1);
    double left = 1e9;
    for (const PdfPage& page : pages) {
        const QRectF inside(kMargin, kMargin, page.size.width() - 2 * kMargin,
                            page.size.height() - 2 * kMargin);
        ASSERT_FALSE(page.words.isEmpty());
        for (const QRectF& word : page.words) {
            EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word))
                << word.x() << "," << word.y() << " " << word.width() << "x" << word.height();
            left = std::min(left, word.left());
        }
    }
    EXPECT_LT(left, kMargin + 3) << "the text starts at the margin";
}

// The job carries the name it is given: the document's Title here, the job's name in a queue.
TEST_F(PdfPrinting, TheJobIsNamedAsAsked) {
    ASSERT_EQ(Print("ECHO.x", "my show.qvx").kind, PrintOutcome::Kind::Printed);
    EXPECT_EQ(PdfTitle(pdf).toStdString(), "my show.qvx");
}

// A long job shows its progress, the window system keeps its turns meanwhile, and Cancel ends
// it with nothing printed and nothing reported.
TEST_F(PdfPrinting, ALongJobShowsProgressAndCanBeCancelled) {
    int passes = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++passes; });
    ticks.start(10);
    int passesWhenShown = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress == nullptr || !progress->isVisible()) return;
        EXPECT_EQ(progress->objectName().toStdString(), "printprogress");
        if (passesWhenShown < 0) passesWhenShown = passes;
        if (passes - passesWhenShown < 20) return;  // let it go on a while first
        watch.stop();
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    watch.start(20);
    const PrintOutcome outcome = Print(NumberedLines(1000000));
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Cancelled);
    EXPECT_GE(passesWhenShown, 0) << "no progress was shown";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress is gone";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace corvelle::testing
