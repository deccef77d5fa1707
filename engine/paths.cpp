/*
 * Turns script paths into absolute ones and back by text alone: no file is looked up, and ".."
 * parts stay as they are. ScriptFolder's closing slash lets ResolvePathIn simply join folder and
 * path.
 */
#include "engine/paths.h"

#include <filesystem>

namespace corvelle {

std::string ScriptFolder(EngineContext& ctx) {
    std::string folder = ctx.mainWindow.DocumentFolder();
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
        // Leaves before back() below, which must not be called on an empty string.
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

std::string PathRelativeTo(std::string_view documentFolder, std::string_view path) {
    if (documentFolder.empty() || path.empty() || path.front() != '/') return std::string(path);
    std::string folder(documentFolder);
    if (folder.back() != '/') folder += '/';
    // The closing slash keeps neighbours apart: with folder "/show/", "/show/a.wav" becomes
    // "a.wav" but "/shows/a.wav" stays whole.
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder) {
        return std::string(path);
    }
    return std::string(path.substr(folder.size()));
}

}  // namespace corvelle
