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

// How a script in documentFolder writes a file's absolute path: relative to that folder when the
// file lies in it or below it, so that the show can move as a whole; otherwise (a file above
// or beside the folder, or an untitled script with no folder) as it is.
std::string PathRelativeTo(std::string_view documentFolder, std::string_view path);

// The folder relative paths resolve against, ending in "/".
std::string ScriptFolder(EngineContext& ctx);

}  // namespace corvelle
