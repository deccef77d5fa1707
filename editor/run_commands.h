#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Run (F5) of the editor's text: asks whether to check first, then checks and runs. False when
// the user cancelled, so that nothing was checked or run.
bool RunCommand(EngineContext& ctx, std::string_view text);
// Syntax Check (F4) of the editor's text.
void SyntaxCheckCommand(EngineContext& ctx, std::string_view text);
// About.
void AboutCommand(MessageBoxes& boxes);

}  // namespace corvelle
