#pragma once
#include <string_view>

#include "engine/engine_context.h"
#include "platform/key_codes.h"

namespace corvelle {

void Timer(EngineContext& ctx, std::string_view argument);
void Pause(EngineContext& ctx, std::string_view argument);
void Question(EngineContext& ctx, std::string_view argument);

// Window events: the output window's one-second tick, a click in the output list or the picture
// window, a key pressed there (its character code, 0 when it has none).
void OnTimerTick(EngineContext& ctx);
void OnContinue(EngineContext& ctx);
void OnKeyPress(EngineContext& ctx, int charCode);

}  // namespace corvelle
