#include "engine/paths.h"

#include <filesystem>

namespace corvelle {

std::string ResolvePath(EngineContext& ctx, std::string_view path) {
    if (path.empty() || path.front() == '/') return std::string(path);
    std::string folder = ctx.mainWindow.DocumentFolder();
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
        if (error) return std::string(path);
    }
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(path);
}

}  // namespace corvelle
