#pragma once
#include "engine/engine_context.h"

namespace corvelle {

// Run (F5): asks whether to check first, then checks and runs.
void RunCommand(EngineContext& ctx);
// Syntax Check (F4).
void SyntaxCheckCommand(EngineContext& ctx);
// About.
void AboutCommand(MessageBoxes& boxes);

}  // namespace corvelle
