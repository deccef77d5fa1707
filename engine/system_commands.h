#pragma once
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// Commands that reach the system outside the script's windows: programs, files, the beep and
// the end of the program.
void RunProgram(EngineContext& ctx, std::string_view argument);
void CopyFile(EngineContext& ctx, std::string_view argument);
void DeleteFiles(EngineContext& ctx, std::string_view argument);
void Beep(EngineContext& ctx, std::string_view argument);
void ExitProgram(EngineContext& ctx, std::string_view argument);

}  // namespace corvelle
