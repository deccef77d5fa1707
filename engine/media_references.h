#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"

namespace corvelle {

// A script line that needs a file, a program, a font or a CD track when it runs.
struct MediaReference {
    int lineNumber = 0;  // counted as the run counts it, from 1
    std::string line;    // the whole line, as written
    MediaKind media = MediaKind::kNone;
    std::string_view word;  // the command word, upper case
    std::string argument;   // behind the command word, as written
};

// The media lines of a whole script, prefixed lines included whatever the answer will be.
std::vector<MediaReference> FindMediaReferences(std::string_view script);

}  // namespace corvelle
