#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Commands carried out by the line executor itself. The argument is the rest of the line
// behind the command word, as written.
void RunProgram(EngineContext& ctx, std::string_view argument);
void SetFontSize(EngineContext& ctx, std::string_view argument);
void SetForeColour(EngineContext& ctx, std::string_view argument);
void SetBackColour(EngineContext& ctx, std::string_view argument);
void CopyFile(EngineContext& ctx, std::string_view argument);
void DeleteFiles(EngineContext& ctx, std::string_view argument);

}  // namespace corvelle
