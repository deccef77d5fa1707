#include "editor/run_commands.h"

#include "engine/run_driver.h"

namespace corvelle {

bool RunCommand(EngineContext& ctx, std::string_view text) {
    ctx.run.runAllowed = true;
    const int answer =
        ctx.boxes.MsgBox("Check syntax before running?", box::kYesNoCancel + box::kQuestion, "Run");
    if (answer == box::kAnswerCancel) return false;
    if (answer == box::kAnswerYes) {
        ctx.run.checkBeforeRun = true;
        ctx.run.checkMode = true;
        RunScript(ctx, text);
    }
    if (ctx.run.runAllowed) {
        ctx.run.checkMode = false;
        RunScript(ctx, text);
    }
    return true;
}

void SyntaxCheckCommand(EngineContext& ctx, std::string_view text) {
    ctx.run.checkBeforeRun = false;
    ctx.run.checkMode = true;
    RunScript(ctx, text);
}

void AboutCommand(MessageBoxes& boxes) {
    boxes.MsgBox(
        "Corvelle 1.0 - an editor and interpreter for multimedia batch files.\r\r"
        "Write .qvx scripts that show text and pictures, play sounds and CD tracks, wait and "
        "ask questions; press F4 to check a script and F5 to run it.",
        box::kOk + box::kInformation, "Corvelle");
}

}  // namespace corvelle
