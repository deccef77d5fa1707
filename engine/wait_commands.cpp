#include "engine/wait_commands.h"

#include <cmath>
#include <limits>

#include "engine/language.h"
#include "engine/sound_commands.h"

namespace corvelle {

namespace {

bool Failed(const EngineContext& ctx) {
    return ctx.run.failStatus == kFail;
}

// The TIMER argument as a whole number of seconds, rounded towards minus infinity.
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

}  // namespace

void Timer(EngineContext& ctx, std::string_view argument) {
    ctx.run.tickCount = 0;
    const std::optional<std::int16_t> seconds = ReadSeconds(argument);
    if (!seconds) {
        ctx.output.Append("TIMER needs a whole number of seconds from -32768 to 32767: \"" +
                          std::string(argument) + "\".");
        ctx.run.tickTarget = 0;
        return;
    }
    ctx.run.tickTarget = *seconds;
    ctx.output.SetTimerEnabled(true);
    while (ctx.run.tickCount < ctx.run.tickTarget) {
        if (Failed(ctx)) {
            ctx.run.tickCount = ctx.run.tickTarget;
            break;
        }
        ctx.system.ProcessEvents();
    }
    ctx.output.SetTimerEnabled(false);
}

void Pause(EngineContext& ctx) {
    const bool showedOutput = !ctx.output.IsVisible() && !ctx.picture.IsVisible();
    if (showedOutput) ctx.output.Show();
    ctx.run.continueFlag = 0;
    ctx.output.Append("Press any key to continue...");
    while (ctx.run.continueFlag != 1) {
        if (Failed(ctx)) {
            ctx.run.continueFlag = 1;
            return;
        }
        ctx.system.ProcessEvents();
    }
    if (showedOutput) ctx.output.Hide();
}

void Question(EngineContext& ctx, std::string_view argument) {
    ctx.picture.Hide();
    const int answer =
        ctx.boxes.MsgBox(std::string(argument), box::kYesNo + box::kQuestion, "Question");
    ctx.run.lastAnswer = static_cast<std::int16_t>(answer == box::kAnswerYes ? 6 : 7);
}

void OnTimerTick(EngineContext& ctx) {
    ++ctx.run.tickCount;
}

void OnContinue(EngineContext& ctx) {
    ctx.run.continueFlag = 1;
    ctx.run.tickCount = ctx.run.tickTarget;
}

void OnKeyPress(EngineContext& ctx, int charCode) {
    if (charCode > 0) OnContinue(ctx);
    if (charCode == 27) {
        ctx.run.failStatus = kFail;
        StopAndCloseDevice(ctx);
    }
}

}  // namespace corvelle
