/*
 * Holds the help table and the command table to each other in both directions, so that a command
 * added to or dropped from one alone makes a test fail.
 */
#include "engine/command_help.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/command_table.h"
#include "engine/syntax_checker.h"

namespace corvelle::testing {
namespace {

TEST(CommandHelp, EveryWordOfTheTableHasHelpWithAWorkingExample) {
    for (const CommandEntry& command : CommandTable()) {
        const CommandHelp* help = HelpForWord(command.word);
        ASSERT_NE(help, nullptr) << command.word;
        EXPECT_FALSE(help->summary.empty()) << command.word;
        // The example uses its own word and passes the check.
        EXPECT_EQ(MatchCommand(help->example, 0), &command) << help->example;
        EXPECT_TRUE(JudgeLine(help->example, 0).ok) << help->example;
    }
}

TEST(CommandHelp, HoldsNoWordTheTableLacks) {
    std::set<std::string_view> words;
    for (const CommandHelp& help : CommandHelpTable()) {
        EXPECT_TRUE(words.insert(help.word).second) << "twice: " << help.word;
        const CommandEntry* command = MatchCommand(help.word, 0);
        ASSERT_NE(command, nullptr) << help.word;
        // MatchCommand ignores letter case and whatever follows the word, so a match alone would
        // let a help word such as "echo." pass.
        EXPECT_EQ(command->word, help.word);
    }
    // The help words are distinct and each is in the command table, so equal sizes mean that none
    // is left out.
    EXPECT_EQ(words.size(), CommandTable().size());
    EXPECT_EQ(HelpForWord("echo."), nullptr) << "words are looked up as the table writes them";
    EXPECT_EQ(HelpForWord("ECHO"), nullptr);
}

}  // namespace
}  // namespace corvelle::testing
