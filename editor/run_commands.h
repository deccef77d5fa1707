#pragma once
#include <string_view>

#include "engine/engine_context.h"
#include "engine/run_driver.h"

namespace corvelle {

// Run (F5) of the editor's text: asks whether to check first, then checks and runs. False when
// the user cancelled, so that nothing was checked or run.
bool RunCommand(EngineContext& ctx, std::string_view text);

// What a Run command takes of the text, and how.
struct RunRequest {
    // The lines checked and run, the debugger and where the run pauses first.
    RunPlan plan;
    // The last answer starts as none, as for a part of the script whose questions are skipped.
    bool forgetAnswer = false;
};
bool RunCommand(EngineContext& ctx, std::string_view text, const RunRequest& request);
// Syntax Check (F4) of the editor's text.
void SyntaxCheckCommand(EngineContext& ctx, std::string_view text);
// About.
void AboutCommand(MessageBoxes& boxes);

}  // namespace corvelle
