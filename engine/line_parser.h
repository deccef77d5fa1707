#pragma once
#include <cstddef>
#include <string_view>

namespace corvelle {

struct CommandEntry;

// The parts of one script line (without its CR LF). The views point into the parsed text.
struct ParsedLine {
    bool comment = false;     // ';' stands first: the line does nothing
    std::string_view prefix;  // "Y." or "N." in any letter case, as written; empty when none
    const CommandEntry* command = nullptr;  // the known word behind the prefix, if any
    std::string_view word;                  // that word as written; empty without a command
    // Behind the word, as written and untrimmed; without a command, everything behind the prefix.
    std::string_view argument;

    // True when the prefix lets the line through after the last answer (6 Yes, 7 No).
    bool RunsAfter(int lastAnswer) const;
    std::size_t WordStart() const { return prefix.size(); }
    std::size_t ArgumentStart() const { return prefix.size() + word.size(); }
};

ParsedLine ParseLine(std::string_view line);

}  // namespace corvelle
