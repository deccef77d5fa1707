/*
 * Carries out the run, syntax check and about commands. The flags in ctx.run are set before each
 * RunScript call and tell it which kind of pass to make; runAllowed is read again after a check to
 * decide whether the real run follows.
 */
#include "editor/run_commands.h"

#include "editor/remembered_choices.h"
#include "engine/run_driver.h"

namespace corvelle {

namespace {

// The question, or the answer the user asked to give it by itself from now on.
int AskWhetherToCheck(MessageBoxes& boxes) {
    // RememberedRunAnswer gives Yes, No or 0, so a remembered answer can never cancel the run.
    if (const int remembered = RememberedRunAnswer(); remembered != 0) return remembered;
    bool dontAskAgain = false;
    const int answer =
        boxes.MsgBoxWithCheck("Check syntax before running?", box::kYesNoCancel + box::kQuestion,
                              "Run", "Don't ask again", &dontAskAgain);
    // Cancel is no answer to keep: it would make F5 do nothing for good.
    if (dontAskAgain && answer != box::kAnswerCancel) RememberRunAnswer(answer);
    return answer;
}

}  // namespace

bool RunCommand(EngineContext& ctx, std::string_view text) {
    return RunCommand(ctx, text, RunRequest{});
}

bool RunCommand(EngineContext& ctx, std::string_view text, const RunRequest& request) {
    ctx.run.runAllowed = true;
    const int answer = AskWhetherToCheck(ctx.boxes);
    // Cancel leaves before lastAnswer is touched, so request.forgetAnswer has no effect on a
    // cancelled command.
    if (answer == box::kAnswerCancel) return false;
    if (request.forgetAnswer) ctx.run.lastAnswer = 0;
    if (answer == box::kAnswerYes) {
        ctx.run.checkBeforeRun = true;
        ctx.run.checkMode = true;
        RunScript(ctx, text, request.plan);
    }
    // Yes can thus lead to two passes over the same text, first with checkMode true and then
    // false, while No skips the first.
    if (ctx.run.runAllowed) {
        ctx.run.checkMode = false;
        RunScript(ctx, text, request.plan);
    }
    // True means the question was not cancelled; it is also returned when the check kept the
    // script from running.
    return true;
}

void SyntaxCheckCommand(EngineContext& ctx, std::string_view text) {
    // Cleared to set this check apart from the one RunCommand makes ahead of a run; no run follows
    // here.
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
