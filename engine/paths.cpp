#include "engine/paths.h"

#include <filesystem>

namespace corvelle {

std::string ScriptFolder(EngineContext& ctx) {
    std::string folder = ctx.mainWindow.DocumentFolder();
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
        if (error) return {};
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string ResolvePath(EngineContext& ctx, std::string_view path) {
    if (path.empty() || path.front() == '/') return std::string(path);
    return ResolvePathIn(ScriptFolder(ctx), path);
}

std::string ResolvePathIn(std::string_view scriptFolder, std::string_view path) {
    if (path.empty() || path.front() == '/') return std::string(path);
    return std::string(scriptFolder) + std::string(path);
}

}  // namespace corvelle
