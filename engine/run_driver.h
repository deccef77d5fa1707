#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Runs or checks text (lines joined by CR LF), line by line. The caller keeps text as it is
// until the call returns, whatever happens to the editor meanwhile.
void RunScript(EngineContext& ctx, std::string_view text);

class RunDebugger;

// Which lines of the text a run or check takes, and the debugger of a run. Lines keep their
// numbers in the whole text: those outside the range are passed over, not run.
struct RunPlan {
    std::int64_t firstLine = 1;
    std::int64_t lastLine = std::numeric_limits<std::int64_t>::max();
    RunDebugger* debugger = nullptr;  // breakpoints and stepping; a check ignores it
    // With a debugger: the run also pauses before the first line that runs at or after this
    // one (0: nowhere).
    std::int64_t pauseFrom = 0;
};
void RunScript(EngineContext& ctx, std::string_view text, const RunPlan& plan);
// Clean-up after a run or check that stopped on "FAIL". May end the program.
void AbortRun(EngineContext& ctx);
// Clean-up after a run or check that reached the end. May end the program.
void FinishRun(EngineContext& ctx);
// The user closed the output window.
void OnOutputClosed(EngineContext& ctx);

}  // namespace corvelle
