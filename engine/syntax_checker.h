#pragma once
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

// The verdict on currentLine: "OK" or "FAIL". Shows a message for a faulty COPY or DEL line.
std::string CheckLine(const RunState& run, MessageBoxes& boxes);

}  // namespace corvelle
