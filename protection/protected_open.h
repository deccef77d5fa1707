#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "editor/document_state.h"
#include "protection/protected_format.h"
#include "protection/protection_state.h"

namespace corvelle {

class CommonDialogs;
class DocumentView;
class FileCommands;
class MessageBoxes;
class SystemServices;
struct ProtectedReadResult;

// "Open .qCP File..." (edit mode) and the run of a protected file named on the command line
// (run mode), both through OpenProtectedScript.
class ProtectedOpen {
public:
    struct Services {
        MessageBoxes& boxes;
        CommonDialogs& dialogs;
        SystemServices& system;
        // Runs the text through the run driver.
        std::function<void(std::string_view text)> runScript;
    };

    ProtectedOpen(ProtectionState& state, DocumentState& document,
                  const std::string& startupArgument, DocumentView& view, FileCommands& files,
                  Services services);

    // The menu command and toolbar button: edit mode.
    void OpenCodeProtectedFile();
    // Edit mode on a file already chosen (from Recent Files).
    void OpenCodeProtectedFile(const std::string& path);
    // Start-up with a protected file: run mode, which ends the program.
    void RunCodeProtectedFile();
    // Reads a protected file in the mode protectedOpenMode names.
    void OpenProtectedScript();

private:
    bool ChooseFile(std::string& path);
    // Reports what went wrong in reading; true when the file can go on to its password check.
    bool Readable(const ProtectedReadResult& read);
    void RunMode(DecodedFile file);
    void EditMode(const std::string& path, DecodedFile file);
    void PasswordNotCorrect();

    ProtectionState& state_;
    DocumentState& document_;
    const std::string& startupArgument_;
    DocumentView& view_;
    FileCommands& files_;
    Services services_;
};

}  // namespace corvelle
