#pragma once
#include "editor/widget_document_view.h"
#include "protection/protected_open.h"
#include "protection/protected_save.h"

namespace corvelle {

class CommonDialogs;
class Form1;
struct EngineContext;

// The protected files on the main window: "Save .qCP File...", "Open .qCP File...",
// "Preferences...", toolbar buttons 8 and 9, and the toolbar's Save of a protected document.
// Attached once, after the window's file commands.
class ProtectionWiring {
public:
    ProtectionWiring(Form1& form1, ProtectionState& state, DocumentState& document,
                     EngineContext& ctx, CommonDialogs& dialogs);
    ProtectionWiring(const ProtectionWiring&) = delete;
    ProtectionWiring& operator=(const ProtectionWiring&) = delete;

    ProtectedSave& Save() { return save_; }
    ProtectedOpen& Open() { return open_; }

private:
    void Connect(Form1& form1, ProtectionState& state);

    WidgetDocumentView view_;
    ProtectedSave save_;
    ProtectedOpen open_;
};

}  // namespace corvelle
