#pragma once
#include <string>

namespace corvelle {

// Which file the editor text belongs to and whether it has unsaved changes.
struct DocumentState {
    bool documentSaved = true;
    bool hasFileName = false;
    std::string documentPath;
};

}  // namespace corvelle
