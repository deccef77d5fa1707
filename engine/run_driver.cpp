#include "engine/run_driver.h"

#include <string_view>

#include "engine/line_executor.h"
#include "engine/run_debugger.h"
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

enum class Walked { kFailed, kRangeEnded, kLastLeft };

// Whether the current line may run: the debugger pauses before it first when it asks to.
bool MayRun(EngineContext& ctx, std::string_view line) {
    RunDebugger* const debugger = ctx.debugger;
    if (debugger != nullptr && debugger->Wants(ctx.run.lineNumber)) {
        debugger->Arrive(ctx, ctx.run.lineNumber, line);
        return !Failed(ctx);
    }
    return true;
}

// Hands every line of the plan's range that ends in CR LF to ExecuteLine.
Walked WalkLines(EngineContext& ctx, ScriptLines& lines, const RunPlan& plan) {
    std::string scratch;
    std::string_view line;
    while (lines.NextEnded(line, scratch)) {
        if (ctx.run.lineNumber > plan.lastLine) return Walked::kRangeEnded;
        if (ctx.run.lineNumber >= plan.firstLine) {
            ctx.run.currentLine.assign(line);
            if (!line.empty()) {
                if (!MayRun(ctx, line)) return Walked::kFailed;
                ExecuteLine(ctx, line);
                if (Failed(ctx)) return Walked::kFailed;
            }
        }
        ++ctx.run.lineNumber;
    }
    if (ctx.run.lineNumber < plan.firstLine || ctx.run.lineNumber > plan.lastLine) {
        return Walked::kRangeEnded;
    }
    return Walked::kLastLeft;
}

// The debugger belongs to the run from its start to its end, whichever way it ends; a check
// has none.
class DebuggerScope {
public:
    DebuggerScope(EngineContext& ctx, const RunPlan& plan)
        : ctx_(ctx), outer_(ctx.debugger), debugger_(ctx.run.checkMode ? nullptr : plan.debugger) {
        ctx_.debugger = debugger_;
        if (debugger_ != nullptr) debugger_->Begin(plan.pauseFrom);
    }
    ~DebuggerScope() {
        if (debugger_ != nullptr) debugger_->End();
        ctx_.debugger = outer_;
    }
    DebuggerScope(const DebuggerScope&) = delete;
    DebuggerScope& operator=(const DebuggerScope&) = delete;

private:
    EngineContext& ctx_;
    RunDebugger* outer_;
    RunDebugger* debugger_;
};

// The line after the last CR LF, always handed over when the range reaches it.
bool RunLastLine(EngineContext& ctx, ScriptLines& lines) {
    lines.Last(ctx.run.currentLine);
    if (!ctx.run.currentLine.empty() && !MayRun(ctx, ctx.run.currentLine)) return false;
    ExecuteLine(ctx);
    return !Failed(ctx);
}

}  // namespace

void RunScript(EngineContext& ctx, std::string_view text) {
    RunScript(ctx, text, RunPlan{});
}

void RunScript(EngineContext& ctx, std::string_view text, const RunPlan& plan) {
    const ScopedFlag running(ctx.run.running);
    if (ctx.run.checkMode) {
        ctx.mainWindow.SetBusyPointer(true);
    } else {
        ctx.output.Show();
    }
    ctx.run.failStatus.clear();
    ctx.run.currentLine.clear();
    ctx.run.lineNumber = 1;
    const DebuggerScope debugging(ctx, plan);
    ScriptLines lines(text);
    const Walked walked = WalkLines(ctx, lines, plan);
    if (walked == Walked::kFailed || (walked == Walked::kLastLeft && !RunLastLine(ctx, lines))) {
        StopSteps(ctx);
        return;
    }
    ctx.mainWindow.SetBusyPointer(false);
    FinishRun(ctx);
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
