#include <cups/cups.h>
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
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/program.h"
#include "editor/form1.h"
#include "platform/printing/qt_text_printer.h"
#include "platform/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_wait.h"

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

// The real Program with Qt's printer dialogs and printer, on the local CUPS server's PDF queue;
// message boxes are the fake's, so that a report can be read.
class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        QString whyNot;
        queue_ = PdfQueue::Find(&whyNot);
        if (!queue_) GTEST_SKIP() << whyNot.toStdString();
        platform_.AttachMainWindow(&form1());
        form1().show();
    }

    Form1& form1() { return *program_.form1; }
    QPrinter& printer() { return platform_.dialogs.Printer(); }

    // Print... answered with OK (after chosen, when given). The document has a name of its own,
    // which the job is named after; returned without the extension, which the PDF queue drops
    // from the names of its files.
    QString PrintAnswered(const std::string& text, QDialogButtonBox::StandardButton button,
                          const DialogAnswer& chosen = {}) {
        form1().SetEditorText(text);
        const QString job = PdfQueue::UniqueJobName("print");
        program_.document.documentPath = "/scripts/" + job.toStdString() + ".qvx";
        WhenPrinterDialogShown([&](QPrintDialog& dialog) {
            if (chosen) chosen(dialog);
            Press(dialog, button);
        });
        form1().Action("mnufprint")->trigger();
        return job;
    }

    QList<QStringList> PrintedPages(const std::string& text) {
        const QString job = PrintAnswered(text, QDialogButtonBox::Ok);
        const QString pdf = queue_->WaitForJob(job);
        EXPECT_FALSE(pdf.isEmpty()) << "no PDF for " << job.toStdString();
        EXPECT_TRUE(fake_.log.Filter({"msgbox"}).empty()) << fake_.log.Joined();
        if (pdf.isEmpty()) return {};
        const QList<QStringList> pages = PdfPages(pdf);
        QFile::remove(pdf);
        return pages;
    }

    std::optional<PdfQueue> queue_;
    FakePlatform fake_;
    QtPlatform platform_{{CORVELLE_MODULE_DIR}};
    Program program_{PlatformBundle{fake_.boxes, platform_.dialogs, platform_.system, fake_.device,
                                    platform_.printer, nullptr},
                     ""};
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
        {"letters beyond ASCII, beyond Windows-1252 too",
         "ECHO.caf\xC3\xA9 \xE2\x82\xAC 5\r\nECHO.\xD0\x94\xD0\xBE\xD0\xBC "
         "\xE9\x9F\xB3\xE6\xA5\xBD",
         {QString::fromUtf8("ECHO.café € 5"), QString::fromUtf8("ECHO.Дом 音楽")}},
        {"an empty text is one empty line", "", {}},
        {"a lone LF breaks its line where the editor shows it broken",
         "ECHO.one\nmore\r\nREM",
         {"ECHO.one", "more", "REM"}},
    };
    for (const LinesCase& c : cases) {
        const QList<QStringList> pages = PrintedPages(c.text);
        ASSERT_EQ(pages.size(), 1) << c.name;
        EXPECT_EQ(Utf8(pages.front()), Utf8(c.lines)) << c.name;
        EXPECT_TRUE(form1().isVisible()) << c.name;
    }
}

TEST_F(CupsPrinting, TheDialogOffersThePrintersButNotPrintToFile) {
    QStringList offered;
    WhenPrinterDialogShown([&](QPrintDialog& dialog) {
        // Let it paint itself before the screen is taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, testing::kWindowWaitMs));
        QTest::qWait(200);
        SaveScreenshot("print_dialog.png");
        EXPECT_EQ(dialog.objectName().toStdString(), "printdialog");
        QComboBox* choice = PrinterChoice(dialog);
        if (choice != nullptr) {
            for (int i = 0; i < choice->count(); ++i) offered << choice->itemText(i);
            EXPECT_EQ(choice->currentText().toStdString(), PdfQueue::kName)
                << "the default printer comes first";
        }
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        Press(dialog, QDialogButtonBox::Cancel);
    });
    form1().Action("mnufprint")->trigger();
    EXPECT_TRUE(offered.contains(PdfQueue::kName)) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains(PdfQueue::kClosedName)) << offered.join(", ").toStdString();
    for (const QString& item : offered) EXPECT_FALSE(item.contains("File")) << item.toStdString();
}

TEST_F(CupsPrinting, CancelSendsNothing) {
    const QString cancelled = PrintAnswered("ECHO.not this", QDialogButtonBox::Cancel);
    EXPECT_TRUE(form1().isVisible());
    // The queue works in order: once the next job is there, a cancelled one would be too.
    const QList<QStringList> next = PrintedPages("ECHO.this");
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(Utf8(next.front()), std::vector<std::string>{"ECHO.this"});
    EXPECT_FALSE(queue_->HasJob(cancelled));
}

TEST_F(CupsPrinting, PrinterSetupThenCancelChangesNothing) {
    WhenPrinterDialogShown([](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.objectName().toStdString(), "printersetupdialog");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Printer Setup");
        Choose(dialog, PdfQueue::kClosedName);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    form1().Action("mnufprintsetup")->trigger();
    EXPECT_TRUE(form1().isVisible());
    EXPECT_EQ(printer().printerName().toStdString(), PdfQueue::kName);
    const QList<QStringList> pages = PrintedPages("ECHO.still the default printer");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Utf8(pages.front()), std::vector<std::string>{"ECHO.still the default printer"});
}

TEST_F(CupsPrinting, PrinterSetupChoiceAppliesAndARefusedJobIsReported) {
    WhenPrinterDialogShown([](QPrintDialog& dialog) {
        Choose(dialog, PdfQueue::kClosedName);
        Press(dialog, QDialogButtonBox::Ok);
    });
    form1().Action("mnufprintsetup")->trigger();
    EXPECT_EQ(printer().printerName().toStdString(), PdfQueue::kClosedName);

    QString shown;
    const QString job =
        PrintAnswered("ECHO.refused", QDialogButtonBox::Ok, [&](QPrintDialog& dialog) {
            if (QComboBox* choice = PrinterChoice(dialog)) {
                shown = choice->currentText();
            }
        });
    EXPECT_EQ(shown.toStdString(), PdfQueue::kClosedName)
        << "the print dialog starts from the setup's choice";
    const std::vector<std::string> boxes = fake_.log.Filter({"msgbox"});
    ASSERT_EQ(boxes.size(), 1u) << fake_.log.Joined();
    EXPECT_EQ(boxes.front(),
              "msgbox 48 \"Tavrin 98\" \"The script was not printed.\\r\\n\\r\\nDestination "
              "\\\"corvelle-closed\\\" is not accepting jobs.\"");
    EXPECT_TRUE(form1().isVisible());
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
    EXPECT_EQ(lines.mid(0, pathStart).join(' ').toStdString(),
              ("ECHO." + words.join(' ')).toStdString());
    EXPECT_EQ(lines.mid(pathStart).join("").toStdString(), ("PLAYWAVE." + path).toStdString());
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
    EXPECT_EQ(Utf8(printed), Utf8(lines)) << "every line once, in order, none numbered";
}

// The printer chosen in Printer Setup is the one a later run of the program starts with, as long
// as it is there; a cancelled setup changes nothing.
TEST_F(CupsPrinting, ThePrinterChosenInPrinterSetupIsRememberedForTheNextRun) {
    const auto setUp = [&](QDialogButtonBox::StandardButton button, const char* chosen) {
        WhenPrinterDialogShown([=](QPrintDialog& dialog) {
            Choose(dialog, chosen);
            Press(dialog, button);
        });
        form1().Action("mnufprintsetup")->trigger();
    };
    const auto nextRunsPrinter = [] { return QtDialogs().Printer().printerName().toStdString(); };
    EXPECT_EQ(nextRunsPrinter(), PdfQueue::kName) << "the default printer, before any setup";
    setUp(QDialogButtonBox::Ok, PdfQueue::kClosedName);
    EXPECT_EQ(nextRunsPrinter(), PdfQueue::kClosedName);
    setUp(QDialogButtonBox::Cancel, PdfQueue::kPausedName);
    EXPECT_EQ(nextRunsPrinter(), PdfQueue::kClosedName);

    QSettings(QSettings::UserScope, "Corvelle", "Corvelle").setValue("printer/name", "gone");
    EXPECT_EQ(nextRunsPrinter(), PdfQueue::kName) << "a printer no longer there is not taken";
}

// A paused printer takes the job and holds it: that is said, not passed off as printed.
TEST_F(CupsPrinting, AJobForAPausedPrinterIsSaidToWait) {
    const QString job = PrintAnswered("ECHO.held", QDialogButtonBox::Ok, [](QPrintDialog& dialog) {
        Choose(dialog, PdfQueue::kPausedName);
    });
    const int waiting = PdfQueue::CancelWaitingJobs(PdfQueue::kPausedName, job + ".qvx");
    EXPECT_EQ(waiting, 1) << "the job waits in the paused queue";
    EXPECT_EQ(fake_.log.Filter({"msgbox"}),
              std::vector<std::string>{
                  "msgbox 64 \"Tavrin 98\" \"The script was sent to the printer but is not "
                  "printed yet.\\r\\n\\r\\nThe printer \\\"corvelle-paused\\\" is paused, so "
                  "the job is waiting in its queue; it prints once the printer is resumed.\""});
}

// The print server goes away while the dialog is open (here: this thread is pointed at a
// server that is not there): the message says so, not what the failed connection said.
TEST_F(CupsPrinting, APrintServerThatGoesAwayIsSaidToBeUnreachable) {
    const QString job = PrintAnswered("ECHO.nowhere", QDialogButtonBox::Ok, [](QPrintDialog&) {
        cupsSetServer("/nonexistent/cups.sock");
    });
    cupsSetServer(nullptr);
    EXPECT_EQ(
        fake_.log.Filter({"msgbox"}),
        std::vector<std::string>{"msgbox 48 \"Tavrin 98\" \"The script was not "
                                 "printed.\\r\\n\\r\\nThe print server cannot be reached.\""});
    EXPECT_FALSE(queue_->HasJob(job));
}

// The job goes by the script's file name, so that the queue lists it under that name.
TEST_F(CupsPrinting, TheJobIsNamedAfterTheScript) {
    const QString job = PrintAnswered("ECHO.named", QDialogButtonBox::Ok);
    const QString pdf = queue_->WaitForJob(job);
    EXPECT_FALSE(pdf.isEmpty()) << "no job named " << job.toStdString();
    QFile::remove(pdf);
}

}  // namespace
}  // namespace corvelle::testing
