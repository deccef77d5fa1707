#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Runs or checks text (lines joined by CR LF), line by line. The caller keeps text as it is
// until the call returns, whatever happens to the editor meanwhile.
void RunScript(EngineContext& ctx, std::string_view text);
// Clean-up after a run or check that stopped on "FAIL". May end the program.
void AbortRun(EngineContext& ctx);
// Clean-up after a run or check that reached the end. May end the program.
void FinishRun(EngineContext& ctx);
// The user closed the output window.
void OnOutputClosed(EngineContext& ctx);

}  // namespace corvelle
