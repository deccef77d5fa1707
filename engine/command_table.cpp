/*
 * Builds the command table from CORVELLE_COMMANDS and recognises command words and answer prefixes
 * in script lines. For "y.echo.Hi", PrefixLength gives 2, and MatchCommand from position 2 finds
 * the ECHO. entry.
 */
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

// The values fill CommandEntry by position, so their order must follow its members. CommandId
// comes from the same list, which makes each id the index of its row.
constexpr std::array kCommands = {
#define CORVELLE_COMMAND_ENTRY(name, word, check, hides, media, handler, help, example, shape) \
    CommandEntry{                                                                              \
        CommandId::name, word, ArgumentCheck::check, hides, MediaKind::media, handler, help,   \
        example,         shape},
    CORVELLE_COMMANDS(CORVELLE_COMMAND_ENTRY)
#undef CORVELLE_COMMAND_ENTRY
};

// True when text starts with upperWord in any letter case.
bool StartsWithWord(std::string_view text, std::string_view upperWord) {
    if (text.size() < upperWord.size()) return false;
    for (std::size_t i = 0; i < upperWord.size(); ++i) {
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
    // The first match wins. The closing full stop keeps "SHOW." from matching "SHOWIFN.".
    for (const CommandEntry& command : kCommands) {
        if (StartsWithWord(rest, command.word)) return &command;
    }
    return nullptr;
}

std::size_t PrefixLength(std::string_view line) {
    if (line.size() < 2 || line[1] != '.') return 0;
    const char answer = UpperCase1252(line[0]);
    return answer == 'Y' || answer == 'N' ? 2 : 0;
}

}  // namespace corvelle
