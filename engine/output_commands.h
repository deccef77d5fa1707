#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// The output window's commands. The argument is the rest of the line behind the command word,
// as written.
void Echo(EngineContext& ctx, std::string_view argument);
void SetTitle(EngineContext& ctx, std::string_view argument);
void SetStatus(EngineContext& ctx, std::string_view argument);
void ClearOutput(EngineContext& ctx, std::string_view argument);
void SetFontSize(EngineContext& ctx, std::string_view argument);
void SetFontName(EngineContext& ctx, std::string_view argument);
void SetForeColour(EngineContext& ctx, std::string_view argument);
void SetBackColour(EngineContext& ctx, std::string_view argument);
void ShowOutput(EngineContext& ctx, std::string_view argument);
void HideOutput(EngineContext& ctx, std::string_view argument);

}  // namespace corvelle
