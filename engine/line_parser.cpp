/*
 * Splits one script line into answer prefix, command word and argument, as views into the caller's
 * text, and tells whether the last answer lets the line run.
 */
#include "engine/line_parser.h"

#include "engine/command_table.h"
#include "engine/windows1252_text.h"

namespace corvelle {

bool ParsedLine::RunsAfter(int lastAnswer) const {
    if (prefix.empty()) return true;
    const char answer = UpperCase1252(prefix.front());
    return (answer == 'Y' && lastAnswer == 6) || (answer == 'N' && lastAnswer == 7);
}

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    // Only a ";" as the very first byte counts; command then stays null and the views empty.
    if (!line.empty() && line.front() == ';') {
        parsed.comment = true;
        return parsed;
    }
    parsed.prefix = line.substr(0, PrefixLength(line));
    parsed.command = MatchCommand(line, parsed.prefix.size());
    const std::string_view rest = line.substr(parsed.prefix.size());
    const std::size_t wordLength = parsed.command ? parsed.command->word.size() : 0;
    parsed.word = rest.substr(0, wordLength);
    parsed.argument = rest.substr(wordLength);
    return parsed;
}

}  // namespace corvelle
