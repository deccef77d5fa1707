#include "engine/wait_commands.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/argument_errors.h"
#include "engine/argument_readers.h"
#include "engine/sound_commands.h"
#include "engine/wait_scope.h"

namespace corvelle {

namespace {

constexpr const char* kPausePrompt = "Press any key to continue...";

bool Failed(const EngineContext& ctx) {
    return ctx.run.failStatus == kFail;
}

// Each pass blocks until an event has arrived, so a wait costs no CPU.
void WaitUntil(EngineContext& ctx, auto done) {
    while (!done()) ctx.system.ProcessEvents();
}

}  // namespace

std::optional<std::int16_t> ReadSeconds(std::string_view argument) {
    const std::optional<double> value = ReadWholeNumber(argument);
    if (!value) return std::nullopt;
    const double whole = std::floor(*value);
    if (whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(whole);
}

void Timer(EngineContext& ctx, std::string_view argument) {
    const std::optional<std::int16_t> seconds = ReadSeconds(argument);
    if (!seconds) {
        // A wait of unknown length would be a guess: the line is reported and the run goes on.
        // The counters are left alone, for a wait this line may have been typed inside.
        ReportBadArgument(ctx, "TIMER needs a number of seconds from -32768 to 32767, not",
                          argument);
        return;
    }
    ctx.run.tickCount = 0;
    ctx.run.tickTarget = *seconds;
    const WaitScope waiting(ctx);
    ctx.output.SetTimerEnabled(true);
    WaitUntil(ctx, [&ctx] {
        if (ctx.run.tickCount >= ctx.run.tickTarget) return true;
        if (!Failed(ctx)) return false;
        ctx.run.tickCount = ctx.run.tickTarget;
        return true;
    });
    ctx.output.SetTimerEnabled(false);
}

void Pause(EngineContext& ctx, std::string_view) {
    const bool showedOutput = !ctx.output.IsVisible() && !ctx.picture.IsVisible();
    if (showedOutput) ctx.output.Show();
    ctx.run.continueFlag = 0;
    ctx.output.Append(kPausePrompt);
    const WaitScope waiting(ctx);
    bool interrupted = false;
    WaitUntil(ctx, [&] {
        if (ctx.run.continueFlag == 1) return true;
        if (!Failed(ctx)) return false;
        ctx.run.continueFlag = 1;
        interrupted = true;
        return true;
    });
    // A PAUSE that finds the run already interrupted leaves its prompt on show.
    if (showedOutput && !interrupted) ctx.output.Hide();
}

void Question(EngineContext& ctx, std::string_view argument) {
    const int answer =
        ctx.boxes.MsgBox(std::string(argument), box::kYesNo + box::kQuestion, "Question");
    ctx.run.lastAnswer =
        static_cast<std::int16_t>(answer == box::kAnswerYes ? box::kAnswerYes : box::kAnswerNo);
}

void OnTimerTick(EngineContext& ctx) {
    if (ctx.run.tickCount < std::numeric_limits<std::int16_t>::max()) ++ctx.run.tickCount;
}

void OnContinue(EngineContext& ctx) {
    ctx.run.continueFlag = 1;
    ctx.run.tickCount = ctx.run.tickTarget;
}

void OnKeyPress(EngineContext& ctx, int charCode) {
    if (charCode > 0) OnContinue(ctx);
    if (charCode == kEscapeCode) {
        ctx.run.failStatus = kFail;
        StopAndCloseDevice(ctx);
    }
}

}  // namespace corvelle
