#include "engine/command_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/line_parser.h"
#include "engine/syntax_checker.h"

namespace corvelle {
namespace {

// Every word in every letter case, at either place a word may stand, on lines short and long;
// and the same lines with one byte of the word replaced: by the byte that differs from it in
// bit 5 alone where that is no letter, by an accented letter, by the bytes beside the letters.
TEST(CommandTable, MatchesEachWordInAnyLetterCaseAndNothingElse) {
    for (const CommandEntry& command : CommandTable()) {
        const std::string upper(command.word);
        std::string lower, mixed;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            const char c = upper[i];
            const bool letter = c >= 'A' && c <= 'Z';
            lower += letter ? static_cast<char>(c + 32) : c;
            mixed += letter && i % 2 == 1 ? static_cast<char>(c + 32) : c;
        }
        for (const std::string& word : {upper, lower, mixed}) {
            for (const std::string& tail :
                 {std::string(), std::string("x"), std::string(20, 'y')}) {
                for (const std::string& prefix : {std::string(), std::string("y.")}) {
                    const std::string line = prefix + word + tail;
                    EXPECT_EQ(MatchCommand(line, prefix.size()), &command) << line;
                }
            }
            for (std::size_t i = 0; i < word.size(); ++i) {
                const char c = word[i];
                const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                const char twin = static_cast<char>(c ^ 0x20);  // the other case of a letter
                for (const char other :
                     {letter ? '@' : twin, static_cast<char>(c ^ 0x80), '\xC9', '`', '\x8A'}) {
                    std::string line = word + "tail of the line";
                    line[i] = other;
                    const CommandEntry* found = MatchCommand(line, 0);
                    EXPECT_TRUE(found == nullptr || found->word != command.word) << line;
                }
            }
            EXPECT_EQ(MatchCommand(word.substr(0, word.size() - 1), 0), nullptr) << word;
        }
    }
    EXPECT_EQ(MatchCommand("", 0), nullptr);
    EXPECT_EQ(MatchCommand("Y.", 2), nullptr);
}

// The hover help of every row: a text, and an example that uses the row's own word and passes the
// check.
TEST(CommandTable, EveryRowHasHelpWithAWorkingExample) {
    for (const CommandEntry& command : CommandTable()) {
        SCOPED_TRACE(std::string(command.word));
        EXPECT_FALSE(command.help.empty());
        EXPECT_EQ(ParseLine(command.example).command, &command);
        EXPECT_TRUE(JudgeLine(command.example, 0).ok);
    }
}

}  // namespace
}  // namespace corvelle
