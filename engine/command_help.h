#pragma once
#include <span>
#include <string_view>

namespace corvelle {

// What a command word does, with a line that uses it: shown when the pointer rests on the word.
struct CommandHelp {
    std::string_view word;  // as in the command table: upper case, with its full stop
    std::string_view summary;
    std::string_view example;
};

// One entry for every word of the command table.
std::span<const CommandHelp> CommandHelpTable();

// The entry for a command word of the table, nullptr for any other text.
const CommandHelp* HelpForWord(std::string_view word);

}  // namespace corvelle
