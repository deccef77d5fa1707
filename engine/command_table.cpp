#include "engine/command_table.h"

#include <array>

#include "engine/output_commands.h"
#include "engine/picture_commands.h"
#include "engine/sound_commands.h"
#include "engine/system_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"

namespace corvelle {

namespace {

constexpr std::array kCommands = {
#define CORVELLE_COMMAND_ENTRY(name, word, check, hides, handler) \
    CommandEntry{CommandId::name, word, ArgumentCheck::check, hides, handler},
    CORVELLE_COMMANDS(CORVELLE_COMMAND_ENTRY)
#undef CORVELLE_COMMAND_ENTRY
};

bool EqualsUpper(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (UpperCase1252(text[i]) != upperWord[i]) return false;
    }
    return true;
}

}  // namespace

std::span<const CommandEntry> CommandTable() {
    return kCommands;
}

const CommandEntry* MatchCommand(std::string_view line, std::size_t start) {
    if (start >= line.size()) return nullptr;
    const std::string_view rest = line.substr(start);
    const char first = UpperCase1252(rest.front());
    for (const CommandEntry& command : kCommands) {
        // The first letter rules out nearly every word at once: checks are run on long texts.
        if (command.word.front() != first) continue;
        if (EqualsUpper(rest.substr(0, command.word.size()), command.word)) return &command;
    }
    return nullptr;
}

std::size_t PrefixLength(std::string_view line) {
    const std::string_view head = line.substr(0, 2);
    return EqualsUpper(head, "Y.") || EqualsUpper(head, "N.") ? 2 : 0;
}

bool PrefixMatchesAnswer(std::string_view line, int lastAnswer) {
    const std::string_view head = line.substr(0, 2);
    return (EqualsUpper(head, "Y.") && lastAnswer == 6) ||
           (EqualsUpper(head, "N.") && lastAnswer == 7);
}

}  // namespace corvelle
