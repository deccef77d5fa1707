#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/qt_text_printer.h"
#include "platform/qt_dialogs.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/real_windows.h"
#include "tests/support/screenshots.h"

namespace corvelle::testing {
namespace {

using DialogAnswer = std::function<void(QPrintDialog&)>;

// Acts on the next printer dialog as soon as it is up, from inside its modal loop.
void WhenPrinterDialogShown(DialogAnswer answer, int triesLeft = 200) {
    QTimer::singleShot(50, [answer = std::move(answer), triesLeft]() mutable {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible()) {
            answer(*dialog);
        } else if (triesLeft > 0) {
            WhenPrinterDialogShown(std::move(answer), triesLeft - 1);
        }
    });
}

void Press(QPrintDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(which), nullptr);
    buttons->button(which)->click();
}

QComboBox* PrinterChoice(QPrintDialog& dialog) {
    return dialog.findChild<QComboBox*>("printers");
}

void Choose(QPrintDialog& dialog, const char* printer) {
    QComboBox* choice = PrinterChoice(dialog);
    ASSERT_NE(choice, nullptr);
    const int index = choice->findText(printer);
    ASSERT_GE(index, 0) << printer;
    choice->setCurrentIndex(index);
}

// The real main window and printer dialogs on the local CUPS server's PDF queue.
class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        QString whyNot;
        queue_ = PdfQueue::Find(&whyNot);
        if (!queue_) GTEST_SKIP() << whyNot.toStdString();
        dialogs_.SetParentWindow(windows_.form1.get());
        windows_.form1->AttachPrinting(dialogs_, printer_);
        windows_.form1->show();
    }

    // Print... answered with OK (after chosen, when given); the job gets a name of its own.
    QString PrintAnswered(const std::string& text, QDialogButtonBox::StandardButton button,
                          const DialogAnswer& chosen = {}) {
        windows_.form1->SetEditorText(text);
        const QString job = PdfQueue::UniqueJobName("print");
        dialogs_.Printer().setDocName(job);
        WhenPrinterDialogShown([&](QPrintDialog& dialog) {
            if (chosen) chosen(dialog);
            Press(dialog, button);
        });
        windows_.form1->Action("mnufprint")->trigger();
        return job;
    }

    QList<QStringList> PrintedPages(const std::string& text) {
        const QString job = PrintAnswered(text, QDialogButtonBox::Ok);
        const QString pdf = queue_->WaitForJob(job);
        EXPECT_FALSE(pdf.isEmpty()) << "no PDF for " << job.toStdString();
        EXPECT_TRUE(windows_.fake.log.Filter({"msgbox"}).empty()) << windows_.fake.log.Joined();
        if (pdf.isEmpty()) return {};
        const QList<QStringList> pages = PdfPages(pdf);
        QFile::remove(pdf);
        return pages;
    }

    std::optional<PdfQueue> queue_;
    RealWindows windows_;
    QtDialogs dialogs_;
    QtTextPrinter printer_{[this]() -> QPrinter& { return dialogs_.Printer(); }};
};

// The texts keep clear of f-ligatures (fi, fl, ff): the PDF queue's converter loses the letters
// behind a ligature glyph, so pdftotext could not read them back.
struct LinesCase {
    const char* name;
    std::string text;
    QStringList lines;
};

TEST_F(CupsPrinting, PrintsEveryLineAsWrittenOnePrintedLineEach) {
    const LinesCase cases[] = {
        {"lines in order, an empty one kept",
         "TITLE.Tour\r\nECHO.one and all\r\n\r\nECHO.fourth\r\nREM ; last",
         {"TITLE.Tour", "ECHO.one and all", "", "ECHO.fourth", "REM ; last"}},
        {"Windows-1252 letters",
         "ECHO.caf\xE9 \x80 5\r\nECHO.Stra\xDF"
         "e",
         {QString::fromUtf8("ECHO.café € 5"), QString::fromUtf8("ECHO.Straße")}},
        {"an empty text is one empty line", "", {}},
    };
    for (const LinesCase& c : cases) {
        const QList<QStringList> pages = PrintedPages(c.text);
        ASSERT_EQ(pages.size(), 1) << c.name;
        EXPECT_EQ(pages.front(), c.lines) << c.name;
        EXPECT_TRUE(windows_.form1->isVisible()) << c.name;
    }
}

TEST_F(CupsPrinting, TheDialogOffersThePrintersButNotPrintToFile) {
    QStringList offered;
    WhenPrinterDialogShown([&](QPrintDialog& dialog) {
        // Let it paint itself before the screen is taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(200);
        SaveScreenshot("print_dialog.png");
        EXPECT_EQ(dialog.objectName(), "printdialog");
        QComboBox* choice = PrinterChoice(dialog);
        if (choice != nullptr) {
            for (int i = 0; i < choice->count(); ++i) offered << choice->itemText(i);
            EXPECT_EQ(choice->currentText(), PdfQueue::kName) << "the default printer comes first";
        }
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        Press(dialog, QDialogButtonBox::Cancel);
    });
    windows_.form1->Action("mnufprint")->trigger();
    EXPECT_TRUE(offered.contains(PdfQueue::kName)) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains(PdfQueue::kClosedName)) << offered.join(", ").toStdString();
    for (const QString& item : offered) EXPECT_FALSE(item.contains("File")) << item.toStdString();
}

TEST_F(CupsPrinting, CancelSendsNothing) {
    const QString cancelled = PrintAnswered("ECHO.not this", QDialogButtonBox::Cancel);
    EXPECT_TRUE(windows_.form1->isVisible());
    // The queue works in order: once the next job is there, a cancelled one would be too.
    const QList<QStringList> next = PrintedPages("ECHO.this");
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.front(), QStringList{"ECHO.this"});
    EXPECT_FALSE(queue_->HasJob(cancelled));
}

TEST_F(CupsPrinting, PrinterSetupThenCancelChangesNothing) {
    WhenPrinterDialogShown([](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "printersetupdialog");
        EXPECT_EQ(dialog.windowTitle(), "Printer Setup");
        Choose(dialog, PdfQueue::kClosedName);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    windows_.form1->Action("mnufprintsetup")->trigger();
    EXPECT_TRUE(windows_.form1->isVisible());
    EXPECT_EQ(dialogs_.Printer().printerName(), PdfQueue::kName);
    const QList<QStringList> pages = PrintedPages("ECHO.still the default printer");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.front(), QStringList{"ECHO.still the default printer"});
}

TEST_F(CupsPrinting, PrinterSetupChoiceAppliesAndARefusedJobIsReported) {
    WhenPrinterDialogShown([](QPrintDialog& dialog) {
        Choose(dialog, PdfQueue::kClosedName);
        Press(dialog, QDialogButtonBox::Ok);
    });
    windows_.form1->Action("mnufprintsetup")->trigger();
    EXPECT_EQ(dialogs_.Printer().printerName(), PdfQueue::kClosedName);

    QString shown;
    const QString job =
        PrintAnswered("ECHO.refused", QDialogButtonBox::Ok, [&](QPrintDialog& dialog) {
            if (QComboBox* choice = PrinterChoice(dialog)) {
                shown = choice->currentText();
            }
        });
    EXPECT_EQ(shown, PdfQueue::kClosedName) << "the print dialog starts from the setup's choice";
    const std::vector<std::string> boxes = windows_.fake.log.Filter({"msgbox"});
    ASSERT_EQ(boxes.size(), 1u) << windows_.fake.log.Joined();
    EXPECT_EQ(boxes.front(),
              "msgbox 48 \"Tavrin 98\" \"The script was not printed.\\r\\n\\r\\nDestination "
              "\\\"corvelle-closed\\\" is not accepting jobs.\"");
    EXPECT_TRUE(windows_.form1->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    EXPECT_FALSE(queue_->HasJob(job));
}

TEST_F(CupsPrinting, ALineWiderThanThePageWrapsInsteadOfBeingCut) {
    QStringList words;
    for (int i = 1; i <= 60; ++i) words << QString("word%1").arg(i);
    const QString path = "C:\\" + QString("folder\\").repeated(30) + "end.wav";
    const std::string text =
        "ECHO." + words.join(' ').toStdString() + "\r\nPLAYWAVE." + path.toStdString();

    const QList<QStringList> pages = PrintedPages(text);
    ASSERT_EQ(pages.size(), 1);
    const QStringList& lines = pages.front();
    // Each line must reach the next printed line without a character lost; the words wrap at
    // their spaces, the path anywhere.
    const qsizetype pathStart = lines.indexOf(QRegularExpression("PLAYWAVE.*"));
    ASSERT_GT(pathStart, 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(0, pathStart).join(' '), "ECHO." + words.join(' '));
    EXPECT_EQ(lines.mid(pathStart).join(""), "PLAYWAVE." + path);
    EXPECT_GT(lines.size() - pathStart, 1) << "the path wraps too";
}

TEST_F(CupsPrinting, ALongTextGoesOnOverFurtherPages) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QString("ECHO.line %1").arg(i, 3, 10, QChar('0'));
    const QList<QStringList> pages = PrintedPages(lines.join("\r\n").toStdString());
    ASSERT_GE(pages.size(), 2);
    QStringList printed;
    for (const QStringList& page : pages) {
        EXPECT_FALSE(page.isEmpty());
        printed << page;
    }
    EXPECT_EQ(printed, lines) << "every line once, in order, none numbered";
}

TEST(TextPrinter, SaysSoWhenThereIsNoPrinter) {
    // No printer name: the state Qt leaves the printer in when no print server answers.
    QPrinter printer;
    printer.setPrinterName({});
    QtTextPrinter text([&]() -> QPrinter& { return printer; });
    EXPECT_EQ(text.PrintText("ECHO.x"), "No printer is set up.");
}

}  // namespace
}  // namespace corvelle::testing
