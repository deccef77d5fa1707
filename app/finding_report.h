#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/media_checker.h"

namespace corvelle {

// One thing the command line reports about a line of a script.
struct Finding {
    std::string_view file;  // as written on the command line
    std::int64_t line = 0;
    Verdict severity = Verdict::kError;
    std::string message;  // UTF-8
    // When the line starts in the show: "0:03", "+0:03" counted from the end of the first wait
    // for the user, ">=0:03" when a sound of unknown length comes before. Empty for none.
    std::string starts = {};
    bool waiting = false;  // a line that waits: a note, with no verdict of its own
};

// The finding as editors and CI read it: "FILE:LINE: SEVERITY: MESSAGE starts=0:03"; a waiting
// line's severity is "note".
std::string FindingLine(const Finding& finding);
// The finding as one JSON object: {"file": ..., "line": ..., "severity": ..., "message": ...,
// "starts": ...}.
std::string FindingJson(const Finding& finding);

// Writes findings to a stream as they come: a line each, or together one JSON array.
class FindingWriter {
public:
    FindingWriter(std::FILE* stream, bool json);
    FindingWriter(const FindingWriter&) = delete;
    FindingWriter& operator=(const FindingWriter&) = delete;

    void Write(const Finding& finding);
    // Ends the JSON array and flushes; false when the stream could not be written.
    bool Finish();

private:
    std::FILE* stream_;
    bool json_;
    bool first_ = true;
};

}  // namespace corvelle
