#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

void Picture(EngineContext& ctx, std::string_view argument);
// The colour fields are read at fixed places of the line, shifted by the prefix length.
void PbColour(EngineContext& ctx, std::string_view line, std::size_t prefixLength);
void ShowIfn(EngineContext& ctx);
void HideIfn(EngineContext& ctx);

}  // namespace corvelle
