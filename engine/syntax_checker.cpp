/*
 * Judges script lines without running them. ParseLine finds the command and its argument, the
 * command's table entry selects the test CheckArgument makes, and the LineVerdict passes, fails
 * silently or carries a message. CheckLine judges a run's current line against its last answer and
 * shows the message, while JudgeEveryLine goes through a whole text and leaves the reporting to
 * its callback.
 */
#include "engine/syntax_checker.h"

#include "engine/argument_readers.h"
#include "engine/command_table.h"
#include "engine/line_parser.h"
#include "engine/script_lines.h"

namespace corvelle {

namespace {

constexpr LineVerdict kPass{};
// With no message, CheckLine shows no box and Reason falls back on kUnrecognisedLine.
constexpr LineVerdict kSilentFail{false, {}, {}};

// The verdict keeps views, not copies, so both texts must outlive it, as string literals do.
constexpr LineVerdict Reject(std::string_view message, std::string_view title) {
    return {false, message, title};
}

LineVerdict CheckArgument(ArgumentCheck check, std::string_view argument) {
    switch (check) {
        case ArgumentCheck::kNone:
            return kPass;
        case ArgumentCheck::kTrackNumber:
            // Only an argument that reads as 0 fails; a negative number passes.
            return ReadLeadingNumber(argument) != 0.0 ? kPass : kSilentFail;
        case ArgumentCheck::kSourceAndDestination:
            if (FirstArgument(argument).empty()) {
                return Reject("No source file entry!", "Syntax Error.");
            }
            if (SecondArgument(argument).empty()) {
                return Reject("No destination file entry!", "Syntax Error.");
            }
            return kPass;
        case ArgumentCheck::kFileName:
            if (argument.empty()) return Reject("Must enter file name to delete.", "Syntax Error");
            return kPass;
    }
    return kSilentFail;
}

}  // namespace

std::string_view LineVerdict::Reason() const {
    if (ok) return {};
    return message.empty() ? kUnrecognisedLine : message;
}

LineVerdict JudgeLine(std::string_view line, int lastAnswer) {
    const ParsedLine parsed = ParseLine(line);
    // The answer is tested before the command, so a line that the last answer skips passes even
    // with an unknown command.
    if (line.empty() || parsed.comment || !parsed.RunsAfter(lastAnswer)) return kPass;
    if (parsed.command == nullptr) return kSilentFail;
    return CheckArgument(parsed.command->check, parsed.argument);
}

LineVerdict JudgeLineOnEveryBranch(std::string_view line) {
    const ParsedLine parsed = ParseLine(line);
    if (line.empty() || parsed.comment) return kPass;
    if (parsed.command == nullptr) return kSilentFail;
    return CheckArgument(parsed.command->check, parsed.argument);
}

std::int64_t JudgeEveryLine(
    std::string_view text,
    const std::function<void(std::int64_t lineNumber, const LineVerdict& verdict)>& rejected) {
    std::int64_t count = 0;
    std::int64_t number = 1;
    const auto judge = [&](std::string_view line) {
        const LineVerdict verdict = JudgeLineOnEveryBranch(line);
        if (!verdict.ok) {
            ++count;
            rejected(number, verdict);
        }
        // Accepted lines count too, so the number stays the line's place in the text.
        ++number;
    };
    ScriptLines lines(text);
    std::string scratch;
    std::string_view line;
    while (lines.NextEnded(line, scratch)) judge(line);
    // The text after the last CR LF is a line as well, so an empty text is judged as one empty
    // line, which passes. No view of scratch is in use any more, so it can be filled again.
    lines.Last(scratch);
    judge(scratch);
    return count;
}

std::string CheckLine(const RunState& run, MessageBoxes& boxes) {
    const LineVerdict verdict = JudgeLine(run.currentLine, run.lastAnswer);
    if (!verdict.message.empty()) {
        boxes.MsgBox(std::string(verdict.message), box::kOk + box::kCritical,
                     std::string(verdict.title));
    }
    return verdict.ok ? kOk : kFail;
}

}  // namespace corvelle
