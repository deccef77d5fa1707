#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/engine_context.h"
#include "platform/seam/key_codes.h"

namespace corvelle {

// The TIMER argument as whole seconds, rounded towards minus infinity; nothing when it is not a
// number or its whole part does not fit the 16-bit counter.
std::optional<std::int16_t> ReadSeconds(std::string_view argument);

void Timer(EngineContext& ctx, std::string_view argument);
void Pause(EngineContext& ctx, std::string_view argument);
void Question(EngineContext& ctx, std::string_view argument);

// Window events: the output window's one-second tick, a click in the output list or the picture
// window, a key pressed there (its character code, 0 when it has none).
void OnTimerTick(EngineContext& ctx);
void OnContinue(EngineContext& ctx);
void OnKeyPress(EngineContext& ctx, int charCode);

}  // namespace corvelle
