#include "editor/print_commands.h"

#include <gtest/gtest.h>

#include "editor/text_printer.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

class RecordingPrinter : public TextPrinter {
public:
    explicit RecordingPrinter(Transcript& log) : log_(log) {}
    std::string PrintText(const std::string& editorText) override {
        log_.Add("printer.print " + Quote(editorText));
        return failure;
    }
    std::string failure;

private:
    Transcript& log_;
};

struct PrintCase {
    const char* name;
    int dialogResult;
    std::string failure;
    std::vector<std::string> transcript;
};

TEST(PrintCommands, PrintSendsTheWholeTextUnderTheBusyPointerOrNothing) {
    const PrintCase cases[] = {
        {"cancel prints nothing", kCancelError, "", {"dialog.printer 1048576", "form1.show"}},
        {"any dialog error prints nothing", 1, "", {"dialog.printer 1048576", "form1.show"}},
        {"ok prints the text as it is",
         0,
         "",
         {"dialog.printer 1048576", "app.pointer busy", "printer.print \"A.\\r\\n\\r\\nB.\"",
          "app.pointer default", "form1.show"}},
        {"a failed job is reported once the pointer is back",
         0,
         "No printer is set up.",
         {"dialog.printer 1048576", "app.pointer busy", "printer.print \"A.\\r\\n\\r\\nB.\"",
          "app.pointer default", "form1.show",
          "msgbox 48 \"Tavrin 98\" \"The script was not printed.\\r\\n\\r\\nNo printer is set "
          "up.\""}},
    };
    for (const PrintCase& c : cases) {
        FakePlatform fake;
        RecordingPrinter printer(fake.log);
        printer.failure = c.failure;
        fake.mainWindow.editorText = "A.\r\n\r\nB.";
        fake.boxes.printerResults = {c.dialogResult};
        PrintCommands commands(fake.boxes, printer, fake.boxes, fake.system, fake.mainWindow,
                               [&] { fake.log.Add("form1.show"); });
        commands.Print();
        EXPECT_EQ(fake.log.Lines(), c.transcript) << c.name;
        EXPECT_FALSE(fake.system.busy) << c.name;
    }
}

TEST(PrintCommands, PrinterSetupOnlyShowsTheSetupDialog) {
    for (int result : {0, kCancelError}) {
        FakePlatform fake;
        RecordingPrinter printer(fake.log);
        fake.boxes.printerResults = {result};
        PrintCommands commands(fake.boxes, printer, fake.boxes, fake.system, fake.mainWindow,
                               [&] { fake.log.Add("form1.show"); });
        commands.PrinterSetup();
        EXPECT_EQ(fake.log.Lines(), (std::vector<std::string>{"dialog.printer 64", "form1.show"}))
            << result;
    }
}

}  // namespace
}  // namespace corvelle::testing
