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
};

// The finding as editors and CI read it: "FILE:LINE: SEVERITY: MESSAGE".
std::string FindingLine(const Finding& finding);
// The finding as one JSON object: {"file": ..., "line": ..., "severity": ..., "message": ...}.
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
