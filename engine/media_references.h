#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"

namespace corvelle {

// A script line that needs a file, a program, a font or a CD track when it runs, or one that
// moves the show's clock (a wait, or STOPPLAY).
struct MediaReference {
    std::string line;       // the whole line, as written
    std::string_view word;  // the command word, upper case
    int lineNumber = 0;     // counted as the run counts it, from 1
    MediaKind media = MediaKind::kNone;
    // Where the argument starts in line: a huge script has hundreds of thousands of these, and
    // a copy of each argument would be most of what they hold.
    std::uint32_t argumentStart = 0;

    // Behind the command word, as written.
    std::string_view Argument() const { return std::string_view(line).substr(argumentStart); }
};

// The media and clock lines of a whole script, prefixed lines included whatever the answer will
// be.
std::vector<MediaReference> FindMediaReferences(std::string_view script);

// A line that names media, not one that only moves the clock.
inline bool NamesMedia(MediaKind kind) {
    return kind != MediaKind::kNone && kind < MediaKind::kTimer;
}

// A line that waits: TIMER, PAUSE, QUESTION and WAITEOS.
inline bool Waits(MediaKind kind) {
    return kind >= MediaKind::kTimer && kind != MediaKind::kStopPlay;
}

}  // namespace corvelle
