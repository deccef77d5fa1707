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
        // Breaks are looked for sixteen bytes at a time: on either side of a block's edge.
        {"ECHO.0123456789\r\nECHO.01234567890\r\nECHO.012345678901",
         {"\"0123456789\"", "\"01234567890\"", "\"012345678901\""}},
        {"ECHO.0123456789\n\r\nECHO.0123456789a\rb\r\nECHO.c",
         {"\"0123456789\"", "\"0123456789ab\"", "\"c\""}},
        {"ECHO.0123456789abcdefghij\nklmnopqrstuvwxyz\r\n\r\r\n\n",
         {"\"0123456789abcdefghijklmnopqrstuvwxyz\"", "\"Error in command line parameter.\""}},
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

// Any bytes at all: each line reaches the status bar, a run reports what it cannot carry out and
// ends cleaned up, and a check names the first line it rejects.
TEST(RunScript, AnyBytesRunAndCheckLineByLine) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);  // lone LF and CR: one line
    const std::string unrecognised = "output.append \"Error in command line parameter.\"";
    const struct {
        std::string text;
        std::size_t lines;
        std::vector<std::string> items;  // what the run appends
        int failingLine;                 // the line a check rejects; 0: the check passes
    } cases[] = {
        {std::string("ECHO.a\0b", 8), 1, {"output.append \"a\\x00b\""}, 0},
        {bytes, 1, {unrecognised}, 1},
        {std::string(100000, '\0'), 1, {unrecognised}, 1},
        {"ECHO." + std::string(200000, 'x'),
         1,
         {"output.append \"" + std::string(200000, 'x') + "\""},
         0},
        {std::string("\0\r\n\xFF\xFE\r\n;\0", 8), 3, {unrecognised, unrecognised}, 1},
        {"ECHO.1\r\n;\r\n\r\nBEEP.\r\n\x80", 5, {"output.append \"1\"", unrecognised}, 5},
    };
    for (const auto& c : cases) {
        const std::string label = c.text.substr(0, 12);
        FakePlatform running;
        running.Run(c.text);
        EXPECT_EQ(running.log.Filter({"output.append"}), c.items) << label;
        const auto statuses = running.log.Filter({"form1.status"});
        ASSERT_FALSE(statuses.empty()) << label;
        EXPECT_EQ(statuses.back(), "form1.status \"~\"") << label;
        EXPECT_LE(statuses.size(), c.lines + 1) << label;  // empty lines are not handed over
        EXPECT_EQ(running.run.failStatus, "") << label;
        EXPECT_TRUE(running.output.items.empty()) << label;
        EXPECT_FALSE(running.output.visible) << label;

        FakePlatform checking;
        checking.Run(c.text, /*check=*/true);
        const auto boxes = checking.log.Filter({"msgbox"});
        ASSERT_FALSE(boxes.empty()) << label;
        if (c.failingLine == 0) {
            EXPECT_EQ(boxes.front(), "msgbox 64 \"CHECK OK\" \"Syntax appears to be OK.\"")
                << label;
        } else {
            EXPECT_EQ(boxes.front().rfind("msgbox 16 \"CHECK FAILED\" \"Error in command line(" +
                                              std::to_string(c.failingLine) + "):",
                                          0),
                      0u)
                << label << ": " << boxes.front().substr(0, 80);
            EXPECT_EQ(checking.run.failStatus, kFail) << label;
        }
        EXPECT_TRUE(checking.log.Filter({"output.append"}).empty()) << label;
        EXPECT_EQ(checking.mainWindow.statusText, "~") << label;
    }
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
