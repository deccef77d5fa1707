#pragma once
#include <string>

#include "platform/seam/common_dialogs.h"

namespace corvelle {

// The password settings and flags of protected files: one program-wide instance, owned by the
// application object. The passwords are kept in memory only, with the case they were typed in.
struct ProtectionState {
    std::string editPassword;         // guards opening a protected file for editing
    std::string runPassword;          // guards running one; empty: it runs without a password
    bool reuseProtectedPath = false;  // the next protected save writes to documentPath at once
    bool protectedOpenMode = false;   // true: run mode (command line), false: edit mode
    CommonDialog cpDialog = MakeCpDialog();

    static CommonDialog MakeCpDialog() {
        CommonDialog dialog;
        dialog.title = "CP Files";
        dialog.defaultExt = ".qCP";
        dialog.filter = "Code Protected Batch File (*.qCP)|*.qCP";
        return dialog;
    }
};

}  // namespace corvelle
