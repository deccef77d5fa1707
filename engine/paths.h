#pragma once
#include <string>
#include <string_view>

#include "engine/engine_context.h"

namespace corvelle {

// A path as written in a script, made absolute against the folder of the document being run
// (the working directory when it has none). Absolute paths and the empty text stay as written.
std::string ResolvePath(EngineContext& ctx, std::string_view path);
// The same against a folder taken earlier by ScriptFolder.
std::string ResolvePathIn(std::string_view scriptFolder, std::string_view path);

// The folder relative paths resolve against, ending in "/".
std::string ScriptFolder(EngineContext& ctx);

}  // namespace corvelle
