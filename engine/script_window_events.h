#pragma once
#include <memory>

#include "engine/engine_context.h"
#include "engine/output_window.h"

namespace corvelle {

// The output and picture windows' events, handed to the engine whose context the owner keeps
// in ctx (it may be made after the windows).
ScriptWindowEvents ScriptEventsFor(const std::unique_ptr<EngineContext>& ctx);

}  // namespace corvelle
