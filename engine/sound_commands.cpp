#include "engine/sound_commands.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/argument_errors.h"
#include "engine/argument_readers.h"
#include "engine/paths.h"
#include "engine/wait_scope.h"

namespace corvelle {

namespace {

void PlayFile(EngineContext& ctx, std::string_view argument, const char* deviceType) {
    ctx.device.Command("stop");
    ctx.device.Command("close");
    ctx.device.SetDeviceType(deviceType);
    // The path is used as written: upper-casing it would break it on a case-sensitive system.
    ctx.device.SetFileName(ResolvePath(ctx, argument));
    // Nothing to play after a failed "open". A sound that never started must not count as
    // playing: no completion would come, and a WAITEOS would wait for ever.
    const bool playing = ctx.device.Command("open") && ctx.device.Command("play");
    ctx.run.soundPlaying = playing;
    if (!playing) ReportFailure(ctx, "Could not play \"" + std::string(argument) + "\".");
}

}  // namespace

void PlayWave(EngineContext& ctx, std::string_view argument) {
    PlayFile(ctx, argument, "WaveAudio");
}

void PlayMidi(EngineContext& ctx, std::string_view argument) {
    PlayFile(ctx, argument, "Sequencer");
}

void CdTrack(EngineContext& ctx, std::string_view argument) {
    ctx.device.Command("stop");
    ctx.device.Command("close");
    ctx.device.SetDeviceType("CDAudio");
    ctx.device.SetFileName("");
    ctx.device.Command("open");
    const int nexts = CdTrackSteps(argument);
    for (int i = 0; i < nexts; ++i) ctx.device.Command("next");
    ctx.device.Command("play");
    ctx.run.soundPlaying = false;
}

// Track n is n-1 steps from the first. A count too large for 16 bits is held at the largest
// one; "next" past the last track leaves the disc there.
int CdTrackSteps(std::string_view argument) {
    const double k = RoundHalfEven(ReadLeadingNumber(argument) - 1.0);
    const double limit = std::numeric_limits<std::int16_t>::max();
    return k > 0.0 ? static_cast<int>(std::min(k, limit)) : 0;
}

void StopPlay(EngineContext& ctx, std::string_view) {
    StopAndCloseDevice(ctx);
}

void WaitEos(EngineContext& ctx, std::string_view) {
    ctx.run.soundDone = false;
    if (!ctx.run.soundPlaying) return;
    const WaitScope waiting(ctx);
    while (!ctx.run.soundDone) {
        if (!ctx.run.soundPlaying) {
            ctx.run.soundDone = true;
            break;
        }
        ctx.system.ProcessEvents();
    }
}

void StopAndCloseDevice(EngineContext& ctx) {
    ctx.device.Command("stop");
    ctx.device.Command("close");
    ctx.run.soundPlaying = false;
}

void OnPlayCompleted(EngineContext& ctx, int code) {
    if (code == notify::kSuccessful) {
        ctx.run.soundPlaying = false;
        ctx.run.soundDone = true;
    } else if (code == notify::kFailure && ctx.run.soundPlaying) {
        // Playing broke off on the way: no successful completion will come.
        ctx.run.soundPlaying = false;
        ctx.run.soundDone = true;
        ReportFailure(ctx, "Playing stopped: the sound could not be played to its end.");
    }
}

}  // namespace corvelle
