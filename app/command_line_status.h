#pragma once
#include <cstdio>
#include <string>

namespace corvelle {

// The exit statuses of the command line's checks and of a play, worst last.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusProblems = 1;  // rejected lines, media errors, a stopped run
inline constexpr int kStatusTrouble = 2;   // a usage error, a file that cannot be read or written

// "corvelle: FILE: REASON" on standard error.
inline void ReportUnreadable(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "corvelle: %s: %s\n", file.c_str(), reason.c_str());
}

}  // namespace corvelle
