#pragma once
#include <string>
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// A line as the driver hands it over: a CR or LF standing alone inside it is dropped.
std::string LineWithoutBreaks(std::string_view line);

// Runs or checks the whole editor text, line by line.
void RunScript(EngineContext& ctx);
// Clean-up after a run or check that stopped on "FAIL". May end the program.
void AbortRun(EngineContext& ctx);
// Clean-up after a run or check that reached the end. May end the program.
void FinishRun(EngineContext& ctx);
// The user closed the output window.
void OnOutputClosed(EngineContext& ctx);

}  // namespace corvelle
