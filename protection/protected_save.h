#pragma once

#include "editor/document_state.h"
#include "protection/protection_state.h"

namespace corvelle {

class CommonDialogs;
class DocumentView;
class FileCommands;
class MessageBoxes;
struct EncodedFile;

// "Save .qCP File..." and the protected save behind it and behind the toolbar's Save.
class ProtectedSave {
public:
    ProtectedSave(ProtectionState& state, DocumentState& document, DocumentView& view,
                  FileCommands& files, MessageBoxes& boxes, CommonDialogs& dialogs);

    // Asks for each password that is still empty, then saves.
    void SaveCodeProtectedFile();
    // Writes the editor text as a protected file: to documentPath when reuseProtectedPath is
    // set, otherwise to a file chosen in cpDialog.
    bool SaveProtectedScript();
    // Save on a protected document: no prompt, no dialog.
    bool SaveAgain();
    // Save As onto a protected name: the passwords still empty are asked for, as by "Save
    // .qCP File...", and the file chosen is written.
    bool SaveAs(const std::string& path);

private:
    void AskEmptyPasswords();
    bool SaveProtectedTo(const std::string& path);

    bool WriteTo(const std::string& path, const EncodedFile& file);

    ProtectionState& state_;
    DocumentState& document_;
    DocumentView& view_;
    FileCommands& files_;
    MessageBoxes& boxes_;
    CommonDialogs& dialogs_;
};

}  // namespace corvelle
