#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// The report of a line that holds no known command word.
inline constexpr std::string_view kUnrecognisedLine = "Error in command line parameter.";

// What the check says about one line, without telling anyone.
struct LineVerdict {
    bool ok = true;
    // The checker's own message for a rejected line and its box title; empty when the check
    // rejects the line silently.
    std::string_view message;
    std::string_view title;
    // Why the line is rejected, in words for the user: the message, or the report of a line
    // without a known command.
    std::string_view Reason() const;
};

// The verdict on one line as the run driver hands it over (without its CR LF), given the last
// answer. Shows nothing: the check and the editor's live marks both ask this.
LineVerdict JudgeLine(std::string_view line, int lastAnswer);

// The verdict with every branch taken: a Y. line judged as after a Yes, an N. line as after a No.
// For judging a script apart from any run, whose answers cannot be known.
LineVerdict JudgeLineOnEveryBranch(std::string_view line);

// Judges every line of a script text (its lines joined by CR LF, cut as a run cuts them) with
// every branch taken, and hands each rejected line, numbered as the run numbers it, to rejected.
// Returns how many lines were rejected.
std::int64_t JudgeEveryLine(
    std::string_view text,
    const std::function<void(std::int64_t lineNumber, const LineVerdict& verdict)>& rejected);

// The verdict on currentLine: "OK" or "FAIL". Shows a message for a faulty COPY or DEL line.
std::string CheckLine(const RunState& run, MessageBoxes& boxes);

}  // namespace corvelle
