/*
 * Picture shows its window only once the image is placed; the others change just background colour
 * or label visibility.
 */
#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

void Picture(EngineContext& ctx, std::string_view argument);
void PbColour(EngineContext& ctx, std::string_view argument);
void ShowIfn(EngineContext& ctx, std::string_view argument);
void HideIfn(EngineContext& ctx, std::string_view argument);

}  // namespace corvelle
