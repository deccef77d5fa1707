#include "engine/syntax_checker.h"

#include "engine/argument_readers.h"
#include "engine/command_table.h"

namespace corvelle {

namespace {

std::string Reject(MessageBoxes& boxes, const char* message, const char* title) {
    boxes.MsgBox(message, box::kOk + box::kCritical, title);
    return kFail;
}

std::string CheckArgument(ArgumentCheck check, std::string_view argument, MessageBoxes& boxes) {
    switch (check) {
        case ArgumentCheck::kNone:
            return kOk;
        case ArgumentCheck::kTrackNumber:
            return ReadLeadingNumber(argument) != 0.0 ? kOk : kFail;
        case ArgumentCheck::kSourceAndDestination:
            if (FirstArgument(argument).empty()) {
                return Reject(boxes, "No source file entry!", "Syntax Error.");
            }
            if (SecondArgument(argument).empty()) {
                return Reject(boxes, "No destination file entry!", "Syntax Error.");
            }
            return kOk;
        case ArgumentCheck::kFileName:
            if (argument.empty())
                return Reject(boxes, "Must enter file name to delete.", "Syntax Error");
            return kOk;
    }
    return kFail;
}

}  // namespace

std::string CheckLine(const RunState& run, MessageBoxes& boxes) {
    const std::string_view line = run.currentLine;
    if (!line.empty() && line[0] == ';') return kOk;
    const std::size_t prefix = PrefixLength(line);
    if (prefix != 0 && !PrefixMatchesAnswer(line, run.lastAnswer)) return kOk;
    if (line.empty()) return kOk;
    const CommandEntry* command = MatchCommand(line, prefix);
    if (command == nullptr) return kFail;
    return CheckArgument(command->check, line.substr(prefix + command->word.size()), boxes);
}

}  // namespace corvelle
