#include "engine/line_executor.h"

#include "engine/argument_errors.h"
#include "engine/command_table.h"
#include "engine/line_parser.h"
#include "engine/run_driver.h"
#include "engine/syntax_checker.h"

namespace corvelle {

namespace {

void CheckCurrentLine(EngineContext& ctx) {
    ctx.run.failStatus = CheckLine(ctx.run, ctx.boxes);
    if (ctx.run.failStatus != kFail) return;
    ctx.boxes.MsgBox("Error in command line(" + std::to_string(ctx.run.lineNumber) + "):\r" +
                         ctx.run.currentLine,
                     box::kOk + box::kCritical, "CHECK FAILED");
    AbortRun(ctx);
}

void Carry(EngineContext& ctx, const CommandEntry& command, std::string_view argument) {
    if (command.hidesPicture) ctx.picture.Hide();
    command.handler(ctx, argument);
}

void RunLine(EngineContext& ctx, std::string_view line) {
    const ParsedLine parsed = ParseLine(line);
    if (parsed.comment || !parsed.RunsAfter(ctx.run.lastAnswer)) return;
    if (parsed.command == nullptr) {
        // The empty last line of a text that ends in CR LF is no fault of the script: the end
        // of the run takes its item away at once.
        if (line.empty()) {
            ctx.output.Append(std::string(kUnrecognisedLine));
        } else {
            ReportFailure(ctx, std::string(kUnrecognisedLine));
        }
        return;
    }
    Carry(ctx, *parsed.command, parsed.argument);
}

}  // namespace

void ExecuteLine(EngineContext& ctx) {
    // Copied: a command may start a nested run that replaces currentLine.
    const std::string line = ctx.run.currentLine;
    ExecuteLine(ctx, line);
}

void ExecuteLine(EngineContext& ctx, std::string_view line) {
    ctx.mainWindow.ShowCurrentLine();
    if (ctx.run.checkMode) {
        CheckCurrentLine(ctx);
    } else {
        RunLine(ctx, line);
    }
}

}  // namespace corvelle
