#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Runs or, in check mode, checks currentLine.
void ExecuteLine(EngineContext& ctx);
// The same for a caller that holds currentLine's text where a nested run cannot change it (a
// run's own script text): the line is not copied again.
void ExecuteLine(EngineContext& ctx, std::string_view line);

}  // namespace corvelle
