#pragma once
#include <string>

#include "engine/script_encoding.h"

namespace corvelle {

// Which file the editor text belongs to and whether it has unsaved changes. One program-wide
// instance, owned by the application object.
struct DocumentState {
    bool documentSaved = true;  // the editor text has no unsaved changes
    bool hasFileName = false;   // documentPath is a plain script that Save may write at once
    std::string documentPath;   // a plain script or a protected file; empty: untitled
    FileEncoding encoding;      // how the plain script is written; new documents Windows-1252
};

inline constexpr const char* kUntitledCaption = "Corvelle - [Untitled.qvx]";

// The main window's caption for a document that has a path.
inline std::string DocumentCaption(const std::string& path) {
    return "Corvelle - [" + path + "]";
}

}  // namespace corvelle
