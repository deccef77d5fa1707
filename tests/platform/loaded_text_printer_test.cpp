#include "platform/loaded_text_printer.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "tests/support/printed_pdf.h"

namespace corvelle::testing {
namespace {

// The printing module as the program loads it, from the first folder that holds it, printing
// on a PDF file.
TEST(LoadedTextPrinter, LoadsTheModuleFromTheFirstFolderThatHoldsItAndPrintsWithIt) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    LoadedTextPrinter loaded({dir.filePath("none"), CORVELLE_MODULE_DIR},
                             [&]() -> QPrinter& { return printer; });
    const PrintOutcome outcome = loaded.PrintText("ECHO.one\r\nECHO.two", "x.qvx");
    ASSERT_EQ(outcome.kind, PrintOutcome::Kind::Printed) << outcome.reason;
    const QList<QStringList> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], QStringList({"ECHO.one", "ECHO.two"}));
    // A second job goes to the printer already made.
    ASSERT_TRUE(QFile::remove(pdf));
    EXPECT_EQ(loaded.PrintText("ECHO.again", "x.qvx").kind, PrintOutcome::Kind::Printed);
    EXPECT_EQ(PdfPages(pdf), QList<QStringList>({{"ECHO.again"}}));
}

// Without the module nothing is printed, and each job says why instead of passing for printed.
TEST(LoadedTextPrinter, WithoutTheModuleEveryJobFailsAndSaysWhy) {
    QTemporaryDir dir;
    bool asked = false;
    QPrinter printer;
    LoadedTextPrinter loaded({dir.path()}, [&]() -> QPrinter& {
        asked = true;
        return printer;
    });
    for (int job = 0; job < 2; ++job) {
        const PrintOutcome outcome = loaded.PrintText("ECHO.x", "x.qvx");
        EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
        EXPECT_TRUE(
            outcome.reason.starts_with("The module corvelle-printing could not be loaded: "))
            << outcome.reason;
    }
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace corvelle::testing
