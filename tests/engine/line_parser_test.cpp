/*
 * Checks how ParseLine cuts a line into an answer prefix, a command word and an argument, and
 * which answers let the line run. The parts follow one another without gaps, so the offsets from
 * WordStart and ArgumentStart can be checked against their lengths.
 */
#include "engine/line_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/command_table.h"

namespace corvelle {
namespace {

// Each part as the run, the check, the media check and the inserter read it; a null word means
// no known command.
TEST(LineParser, SplitsALineIntoItsParts) {
    // Only one prefix is taken, so in "Y.Y.ECHO.x" the second "Y." already belongs to the
    // argument. A ";" makes a comment only as the first byte of the line. Text without a known
    // command goes whole into the argument, and the full stop is part of the word, which keeps
    // "SHOW." from matching "SHOWIFN.".
    const struct {
        std::string_view line;
        bool comment;
        std::string_view prefix;
        const char* commandWord;  // the table's word, or nullptr
        std::string_view word;
        std::string_view argument;
    } cases[] = {
        {"ECHO.Hello world", false, "", "ECHO.", "ECHO.", "Hello world"},
        {"echo. padded ", false, "", "ECHO.", "echo.", " padded "},
        {"Y.ECHO.a", false, "Y.", "ECHO.", "ECHO.", "a"},
        {"n.pause.", false, "n.", "PAUSE.", "pause.", ""},
        {"y.", false, "y.", nullptr, "", ""},
        {"Y.Y.ECHO.x", false, "Y.", nullptr, "", "Y.ECHO.x"},
        {"Y.;not a comment", false, "Y.", nullptr, "", ";not a comment"},
        {"; a comment ECHO.x", true, "", nullptr, "", ""},
        {";", true, "", nullptr, "", ""},
        {"", false, "", nullptr, "", ""},
        {"Y", false, "", nullptr, "", "Y"},
        {"YES.", false, "", nullptr, "", "YES."},
        {"E.", false, "", nullptr, "", "E."},
        {"\xFF.ECHO.x", false, "", nullptr, "", "\xFF.ECHO.x"},
        {" ECHO.x", false, "", nullptr, "", " ECHO.x"},
        {"ECHO", false, "", nullptr, "", "ECHO"},
        {"ECHOx", false, "", nullptr, "", "ECHOx"},
        {"SHOWIFN.", false, "", "SHOWIFN.", "SHOWIFN.", ""},
        {"SHOW.IFN.", false, "", "SHOW.", "SHOW.", "IFN."},
        {"copy.a.txt,b.txt", false, "", "COPY.", "copy.", "a.txt,b.txt"},
        {"ECHO.line\nwith a lone LF", false, "", "ECHO.", "ECHO.", "line\nwith a lone LF"},
    };
    for (const auto& c : cases) {
        const ParsedLine parsed = ParseLine(c.line);
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(parsed.comment, c.comment);
        EXPECT_EQ(parsed.prefix, c.prefix);
        if (c.commandWord == nullptr) {
            EXPECT_EQ(parsed.command, nullptr);
        } else {
            // An ASSERT ends the test here, before the next line would read through a null
            // command.
            ASSERT_NE(parsed.command, nullptr);
            EXPECT_EQ(parsed.command->word, c.commandWord);
        }
        EXPECT_EQ(parsed.word, c.word);
        EXPECT_EQ(parsed.argument, c.argument);
        EXPECT_EQ(parsed.WordStart(), c.prefix.size());
        // For "n.pause." the prefix has 2 bytes and the word 6, so the argument starts at 8, the
        // end of the line.
        EXPECT_EQ(parsed.ArgumentStart(), c.prefix.size() + c.word.size());
        // A comment line leaves all its parts empty, so they cannot be joined back into the line.
        if (!c.comment) {
            EXPECT_EQ(std::string(c.prefix) + std::string(c.word) + std::string(c.argument),
                      c.line);
        }
    }
}

TEST(LineParser, APrefixLetsTheLineThroughOnlyAfterItsAnswer) {
    const struct {
        std::string_view line;
        bool afterYes, afterNo, afterNothing;
    } cases[] = {
        {"Y.ECHO.a", true, false, false}, {"y.ECHO.a", true, false, false},
        {"N.ECHO.a", false, true, false}, {"n.", false, true, false},
        {"ECHO.a", true, true, true},     {"", true, true, true},
    };
    for (const auto& c : cases) {
        const ParsedLine parsed = ParseLine(c.line);
        SCOPED_TRACE(std::string(c.line));
        // RunsAfter takes the last answer as a number: 6 lets "Y." lines through and 7 "N." lines.
        // Both 0 and 2 hold back either kind, while a line without a prefix runs after all four.
        EXPECT_EQ(parsed.RunsAfter(6), c.afterYes);
        EXPECT_EQ(parsed.RunsAfter(7), c.afterNo);
        EXPECT_EQ(parsed.RunsAfter(0), c.afterNothing);
        EXPECT_EQ(parsed.RunsAfter(2), c.afterNothing);
    }
}

}  // namespace
}  // namespace corvelle
