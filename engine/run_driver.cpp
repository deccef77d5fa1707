#include "engine/run_driver.h"

#include <string_view>

#include "engine/line_executor.h"
#include "engine/scoped_flag.h"
#include "engine/script_lines.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"

namespace corvelle {

namespace {

void StopSteps(EngineContext& ctx) {
    ctx.run.runAllowed = false;
    ctx.mainWindow.SetBusyPointer(false);
    AbortRun(ctx);
}

bool Failed(const EngineContext& ctx) {
    return ctx.run.failStatus == kFail;
}

// Hands every line that ends in CR LF to ExecuteLine; false when the run stopped on "FAIL".
bool WalkLines(EngineContext& ctx, ScriptLines& lines) {
    std::string scratch;
    std::string_view line;
    while (lines.NextEnded(line, scratch)) {
        ctx.run.currentLine.assign(line);
        if (!line.empty()) {
            ExecuteLine(ctx, line);
            if (Failed(ctx)) return false;
        }
        ++ctx.run.lineNumber;
    }
    return true;
}

}  // namespace

void RunScript(EngineContext& ctx, std::string_view text) {
    const ScopedFlag running(ctx.run.running);
    if (ctx.run.checkMode) {
        ctx.mainWindow.SetBusyPointer(true);
    } else {
        ctx.output.Show();
    }
    ctx.run.failStatus.clear();
    ctx.run.currentLine.clear();
    ctx.run.lineNumber = 1;
    ScriptLines lines(text);
    if (!WalkLines(ctx, lines)) {
        StopSteps(ctx);
        return;
    }
    lines.Last(ctx.run.currentLine);
    ExecuteLine(ctx);
    if (Failed(ctx)) {
        StopSteps(ctx);
    } else {
        ctx.mainWindow.SetBusyPointer(false);
        FinishRun(ctx);
    }
}

namespace {

// A run of a protected script named on the command line, or of a script played from it, ends
// with the program: its status says whether the run stopped on "FAIL" (Escape included).
void EndWithTheProgram(EngineContext& ctx) {
    StopAndCloseDevice(ctx);
    ctx.system.EndProgram(Failed(ctx) ? 1 : 0);
}

void EmptyAndHideWindows(EngineContext& ctx) {
    ctx.output.Clear();
    ctx.output.Hide();
    ctx.picture.Hide();
}

}  // namespace

void AbortRun(EngineContext& ctx) {
    if (!ctx.startupArgument.empty() || ctx.run.playOnly) return EndWithTheProgram(ctx);
    EmptyAndHideWindows(ctx);
    ctx.mainWindow.SetBusyPointer(false);
    StopAndCloseDevice(ctx);
    ctx.mainWindow.SetStatusText("~");
}

void FinishRun(EngineContext& ctx) {
    if (ctx.run.playOnly ||
        (!ctx.startupArgument.empty() && !EndsWithUpper(ctx.startupArgument, ".QVX"))) {
        return EndWithTheProgram(ctx);
    }
    EmptyAndHideWindows(ctx);
    if (ctx.run.checkMode && !ctx.run.checkBeforeRun) {
        ctx.boxes.MsgBox("Syntax appears to be OK.", box::kOk + box::kInformation, "CHECK OK");
    }
    StopAndCloseDevice(ctx);
    ctx.mainWindow.SetStatusText("~");
}

void OnOutputClosed(EngineContext& ctx) {
    // The closed window's timer and list can no longer end a wait, so closing it interrupts
    // as Escape does; the driver's abort clean-up follows once the wait has returned.
    if (ctx.run.running || ctx.run.waiting) OnKeyPress(ctx, kEscapeCode);
    FinishRun(ctx);
}

}  // namespace corvelle
