#pragma once
#include "engine/engine_context.h"

namespace corvelle {

// Runs or, in check mode, checks currentLine.
void ExecuteLine(EngineContext& ctx);

}  // namespace corvelle
