#pragma once
#include <functional>
#include <memory>

#include "engine/engine_context.h"

namespace corvelle {

// Where the output and picture windows send their clicks and keys.
struct ScriptWindowEvents {
    std::function<void()> onTick;
    std::function<void()> onContinue;
    std::function<void(int charCode)> onKey;
    std::function<void()> onClosed;
};

// The output and picture windows' events, handed to the engine whose context the owner keeps
// in ctx (it may be made after the windows).
ScriptWindowEvents ScriptEventsFor(const std::unique_ptr<EngineContext>& ctx);

// The picture window's: the same, and when no wait is going on (a picture shown from the
// Immediate window) a click or Escape also hides the picture, which nothing else would.
ScriptWindowEvents PictureEventsFor(const std::unique_ptr<EngineContext>& ctx);

}  // namespace corvelle
