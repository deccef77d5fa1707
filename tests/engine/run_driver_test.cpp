#include "engine/run_driver.h"

#include <gtest/gtest.h>

#include "engine/line_executor.h"
#include "engine/wait_commands.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

std::vector<std::string> Appended(const FakePlatform& fake) {
    std::vector<std::string> items;
    for (const std::string& line : fake.log.Filter({"output.append "})) {
        items.push_back(line.substr(std::string("output.append ").size()));
    }
    return items;
}

TEST(RunScript, CutsLinesOnlyAtCrLf) {
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        // Empty lines before the last are skipped; the last piece is always handed over.
        {"ECHO.a\r\n\r\nECHO.b", {"\"a\"", "\"b\""}},
        // A text ending in CR LF ends with an empty, unrecognised line.
        {"ECHO.a\r\n", {"\"a\"", "\"Error in command line parameter.\""}},
        // A lone LF or CR is dropped and does not end the line.
        {"ECHO.a\nbc\r\nECHO.d\re", {"\"abc\"", "\"de\""}},
        {"", {"\"Error in command line parameter.\""}},
        {"ECHO.x\r\r\nECHO.y", {"\"x\"", "\"y\""}},
    };
    for (const auto& c : cases) {
        FakePlatform fake;
        fake.Run(c.text);
        EXPECT_EQ(Appended(fake), c.items);
        EXPECT_TRUE(fake.output.items.empty()) << "FinishRun clears the list";
        EXPECT_FALSE(fake.output.visible);
        EXPECT_EQ(fake.mainWindow.statusText, "~");
    }
}

TEST(RunScript, NumbersPhysicalLinesBeyondSixteenBits) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "; filler\r\n";
    text += "NOPE.";
    FakePlatform fake;
    fake.Run(text, /*check=*/true);
    const auto boxes = fake.log.Filter({"msgbox 16 \"CHECK FAILED\""});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Error in command line(40001):\\rNOPE."), std::string::npos);
    EXPECT_FALSE(fake.run.runAllowed);
}

TEST(RunScript, EmptyTextInCheckModeSaysOk) {
    FakePlatform fake;
    fake.Run("", /*check=*/true);
    EXPECT_EQ(fake.log.Filter({"msgbox"}),
              std::vector<std::string>{"msgbox 64 \"CHECK OK\" \"Syntax appears to be OK.\""});
    EXPECT_FALSE(fake.output.visible);
}

TEST(RunScript, AnyBytesAreSafeInBothModes) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string texts[] = {
        std::string("ECHO.a\0b", 8),
        bytes,
        std::string(100000, '\0'),
        "ECHO." + std::string(200000, 'x'),
        std::string("\0\r\n\xFF\xFE\r\n;\0", 8),
    };
    for (const std::string& text : texts) {
        for (bool check : {false, true}) {
            FakePlatform fake;
            fake.boxes.answers = {};
            EXPECT_NO_THROW(fake.Run(text, check));
        }
    }
    FakePlatform fake;
    fake.Run(std::string("ECHO.a\0b", 8));
    EXPECT_EQ(fake.log.Filter({"output.append"}),
              std::vector<std::string>{"output.append \"a\\x00b\""});
}

TEST(RunScript, EditsDuringARunDoNotChangeIt) {
    FakePlatform fake;
    fake.mainWindow.editorText = "TIMER.1\r\nECHO.original";
    fake.system.events.emplace_back("edit", [&] {
        fake.mainWindow.editorText = "ECHO.edited";
        OnTimerTick(fake.ctx);
    });
    RunScript(fake.ctx);
    EXPECT_EQ(Appended(fake), std::vector<std::string>{"\"original\""});
}

TEST(Cleanups, EndTheProgramForAProtectedRun) {
    const struct {
        const char* argument;
        bool finishEnds;
        bool abortEnds;
    } cases[] = {
        {"", false, false},
        {"script.qcp", true, true},
        {"script.QVX", false, true},
        {"script.qvx", false, true},
    };
    for (const auto& c : cases) {
        FakePlatform finish;
        finish.startupArgument = c.argument;
        bool ended = false;
        try {
            FinishRun(finish.ctx);
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.finishEnds) << c.argument;
        FakePlatform abort;
        abort.startupArgument = c.argument;
        ended = false;
        try {
            AbortRun(abort.ctx);
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.abortEnds) << c.argument;
        if (ended) {
            // The device is stopped and closed before the end; nothing else is touched.
            const auto lines = abort.log.Lines();
            EXPECT_EQ(lines, (std::vector<std::string>{"mci.command stop", "mci.command close",
                                                       "system.end"}));
        }
    }
}

TEST(ExecuteLine, ShowsEveryLineInTheStatusBar) {
    FakePlatform fake;
    for (const char* line : {";comment", "Y.skipped", "ECHO.x", ""}) {
        fake.run.currentLine = line;
        ExecuteLine(fake.ctx);
        EXPECT_EQ(fake.mainWindow.statusText, line);
    }
}

TEST(ExecuteLine, ExitThatIsCancelledGoesOn) {
    FakePlatform fake;
    fake.mainWindow.onClose = [] {};  // the user answered Cancel
    fake.Run("EXIT.\r\nECHO.still here");
    EXPECT_EQ(Appended(fake), std::vector<std::string>{"\"still here\""});
    EXPECT_EQ(fake.log.Filter({"form1.close"}).size(), 1u);
}

TEST(ExecuteLine, ExitEndsTheProgram) {
    FakePlatform fake;
    EXPECT_TRUE(fake.Run("EXIT.\r\nECHO.never"));
    EXPECT_TRUE(fake.log.Filter({"output.append"}).empty());
}

}  // namespace
}  // namespace corvelle::testing
