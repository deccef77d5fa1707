/*
 * Runs the print and printer setup commands against fakes that write to one shared log, and
 * compares the whole log with the expected lines. This fixes not only which calls are made but
 * also their order: dialog, busy pointer, job, default pointer, main window, and a message box
 * last if there is something to report.
 */
#include "editor/print_commands.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

// The outcome is what the fake printer is told to answer. It has no effect in the cases where the
// dialog fails, since their transcripts contain no print call.
struct PrintCase {
    const char* name;
    int dialogResult;
    PrintOutcome outcome;
    std::vector<std::string> transcript;
};

using Kind = PrintOutcome::Kind;

TEST(PrintCommands, PrintSendsTheWholeTextUnderTheBusyPointerOrNothing) {
    const PrintCase cases[] = {
        {"cancel prints nothing", kCancelError, {}, {"dialog.printer 1048576", "form1.show"}},
        {"any dialog error prints nothing", 1, {}, {"dialog.printer 1048576", "form1.show"}},
        {"ok prints the text as it is, named after the script",
         0,
         {},
         {"dialog.printer 1048576", "app.pointer busy",
          "printer.print \"show.qvx\" \"A.\\r\\n\\r\\nB.\"", "app.pointer default", "form1.show"}},
        {"a job cancelled while it was made is not reported",
         0,
         {Kind::Cancelled, ""},
         {"dialog.printer 1048576", "app.pointer busy",
          "printer.print \"show.qvx\" \"A.\\r\\n\\r\\nB.\" cancelled", "app.pointer default",
          "form1.show"}},
        {"a failed job is reported once the pointer is back",
         0,
         {Kind::Failed, "No printer is set up."},
         {"dialog.printer 1048576", "app.pointer busy",
          "printer.print \"show.qvx\" \"A.\\r\\n\\r\\nB.\" failed", "app.pointer default",
          "form1.show",
          "msgbox 48 \"Tavrin 98\" \"The script was not printed.\\r\\n\\r\\nNo printer is set "
          "up.\""}},
        {"a job that waits in its queue says why",
         0,
         {Kind::Waiting, "The printer is paused."},
         {"dialog.printer 1048576", "app.pointer busy",
          "printer.print \"show.qvx\" \"A.\\r\\n\\r\\nB.\" waiting", "app.pointer default",
          "form1.show",
          "msgbox 64 \"Tavrin 98\" \"The script was sent to the printer but is not printed "
          "yet.\\r\\n\\r\\nThe printer is paused.\""}},
    };
    for (const PrintCase& c : cases) {
        // Fresh fakes for each case, so the log starts empty and no line from an earlier case can
        // match.
        FakePlatform fake;
        fake.printer.outcome = c.outcome;
        // The empty line in the middle shows that the text reaches the printer with its line
        // breaks unchanged.
        fake.mainWindow.editorText = "A.\r\n\r\nB.";
        fake.boxes.printerResults = {c.dialogResult};
        PrintCommands commands(
            fake.boxes, fake.printer, fake.boxes, fake.system, fake.mainWindow,
            [] { return std::string("show.qvx"); }, [&] { fake.log.Add("form1.show"); });
        commands.Print();
        EXPECT_EQ(fake.log.Lines(), c.transcript) << c.name;
        // Holds after a failed or cancelled job as well: no outcome may leave the pointer busy.
        EXPECT_FALSE(fake.system.busy) << c.name;
    }
}

TEST(PrintCommands, PrinterSetupOnlyShowsTheSetupDialog) {
    // Ok and Cancel must give the same log, with no print job and no message box.
    for (int result : {0, kCancelError}) {
        FakePlatform fake;
        fake.boxes.printerResults = {result};
        PrintCommands commands(
            fake.boxes, fake.printer, fake.boxes, fake.system, fake.mainWindow,
            [] { return std::string("show.qvx"); }, [&] { fake.log.Add("form1.show"); });
        commands.PrinterSetup();
        EXPECT_EQ(fake.log.Lines(), (std::vector<std::string>{"dialog.printer 64", "form1.show"}))
            << result;
    }
}

}  // namespace
}  // namespace corvelle::testing
