#pragma once
#include <span>

namespace corvelle::testing {

// Lines with the check's verdict on them, as the run driver hands them over: the checker and
// the editor's live marks are both held to this one table.
struct VerdictCase {
    const char* line;
    int lastAnswer;
    const char* verdict;  // "OK" or "FAIL"
    const char* message;  // the checker's own message, or nullptr
};

std::span<const VerdictCase> VerdictCases();

}  // namespace corvelle::testing
