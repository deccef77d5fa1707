#pragma once
#include "engine/engine_context.h"

namespace corvelle {

// Runs or checks the whole editor text, line by line.
void RunScript(EngineContext& ctx);
// Clean-up after a run or check that stopped on "FAIL". May end the program.
void AbortRun(EngineContext& ctx);
// Clean-up after a run or check that reached the end. May end the program.
void FinishRun(EngineContext& ctx);
// The user closed the output window.
void OnOutputClosed(EngineContext& ctx);

}  // namespace corvelle
