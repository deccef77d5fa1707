#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

void PlayWave(EngineContext& ctx, std::string_view argument);
void PlayMidi(EngineContext& ctx, std::string_view argument);
void CdTrack(EngineContext& ctx, std::string_view argument);
// How many "next" steps from the first track CDTRACK takes for its argument.
int CdTrackSteps(std::string_view argument);
void StopPlay(EngineContext& ctx, std::string_view argument);
void WaitEos(EngineContext& ctx, std::string_view argument);

// "stop" then "close", and the sound counts as no longer playing.
void StopAndCloseDevice(EngineContext& ctx);

// The device's completion notification.
void OnPlayCompleted(EngineContext& ctx, int code);

}  // namespace corvelle
