/*
 * Decides before which script lines a run halts, and holds it there. Breakpoints, a step,
 * pauseFrom and the position are folded by FindNextStop into one line number, so that Wants costs
 * a single comparison per line. Arrive then makes the full test, and Pause processes events until
 * a Continue or Step called from one of them sets resume_, or the run fails.
 */
#include "engine/run_debugger.h"

#include <algorithm>

#include "engine/engine_context.h"
#include "engine/line_parser.h"
#include "engine/wait_scope.h"

namespace corvelle {

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

bool CarriesOutCommand(const EngineContext& ctx, std::string_view line) {
    const ParsedLine parsed = ParseLine(line);
    return !parsed.comment && parsed.RunsAfter(ctx.run.lastAnswer);
}

}  // namespace

void RunDebugger::SetBreakpoints(std::vector<std::int64_t> lines) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // Arrive's binary search and FindNextStop's upper_bound both need this sorted order.
    breakpoints_ = std::move(lines);
    FindNextStop();
}

void RunDebugger::Continue() {
    if (paused_) resume_ = Resume::Continue;
}

void RunDebugger::Step() {
    if (paused_) resume_ = Resume::Step;
}

void RunDebugger::Begin(std::int64_t pauseFrom) {
    running_ = true;
    position_ = 0;
    stepping_ = false;
    pauseFrom_ = std::max<std::int64_t>(pauseFrom, 0);
    FindNextStop();
    view_.RunStarted();
}

void RunDebugger::End() {
    running_ = false;
    pauseFrom_ = 0;
    stepping_ = false;
    FindNextStop();
    view_.RunEnded();
}

void RunDebugger::Arrive(EngineContext& ctx, std::int64_t number, std::string_view line) {
    position_ = number;
    const bool asked = stepping_ || (pauseFrom_ != 0 && number >= pauseFrom_) ||
                       std::binary_search(breakpoints_.begin(), breakpoints_.end(), number);
    // The line is parsed only when a stop was asked for. Passing over a comment leaves stepping_
    // and pauseFrom_ set, so the request carries over to the next line.
    if (asked && !ctx.run.checkMode && CarriesOutCommand(ctx, line)) Pause(ctx, number);
    FindNextStop();
}

void RunDebugger::Problem(std::int64_t line, const std::string& text) {
    view_.ProblemReported(line, text);
}

void RunDebugger::Pause(EngineContext& ctx, std::int64_t number) {
    paused_ = true;
    resume_ = Resume::None;
    view_.Paused(number);
    {
        // Marked as a wait: the Run commands stay out of use and closing the output window
        // interrupts, as in any other wait.
        const WaitScope waiting(ctx);
        while (resume_ == Resume::None && ctx.run.failStatus != kFail) ctx.system.ProcessEvents();
    }
    paused_ = false;
    // An interruption leaves resume_ at None, which ends stepping as Continue does.
    stepping_ = resume_ == Resume::Step;
    pauseFrom_ = 0;
    view_.Resumed();
}

// The first line at which Arrive has something to do.
void RunDebugger::FindNextStop() {
    if (!running_) {
        nextStop_ = kNever;
        return;
    }
    if (stepping_) {
        nextStop_ = 0;
        return;
    }
    // Strictly after position_, so the line just handled does not stop the run again: with
    // breakpoints 3 and 7 and position 3, the next stop is 7.
    const auto next = std::upper_bound(breakpoints_.begin(), breakpoints_.end(), position_);
    nextStop_ = next == breakpoints_.end() ? kNever : *next;
    if (pauseFrom_ != 0) nextStop_ = std::min(nextStop_, pauseFrom_);
}

}  // namespace corvelle
