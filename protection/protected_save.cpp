#include "protection/protected_save.h"

#include "editor/document_view.h"
#include "editor/file_commands.h"
#include "editor/recent_files.h"
#include "platform/seam/message_boxes.h"
#include "protection/protected_file.h"

namespace corvelle {

namespace {

// Clears reuseProtectedPath however the save ends: it holds only for the save it started.
class ReuseScope {
public:
    explicit ReuseScope(bool& flag) : flag_(flag) {}
    ~ReuseScope() { flag_ = false; }
    ReuseScope(const ReuseScope&) = delete;
    ReuseScope& operator=(const ReuseScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

ProtectedSave::ProtectedSave(ProtectionState& state, DocumentState& document, DocumentView& view,
                             FileCommands& files, MessageBoxes& boxes, CommonDialogs& dialogs)
    : state_(state),
      document_(document),
      view_(view),
      files_(files),
      boxes_(boxes),
      dialogs_(dialogs) {}

void ProtectedSave::SaveCodeProtectedFile() {
    AskEmptyPasswords();
    SaveProtectedScript();
}

void ProtectedSave::AskEmptyPasswords() {
    // Masked: a password typed in the clear can be read over the user's shoulder.
    if (state_.editPassword.empty()) {
        state_.editPassword =
            boxes_.PasswordBox("Enter EDIT password to use in CP file.", kAppTitle).text;
    }
    if (state_.runPassword.empty()) {
        state_.runPassword =
            boxes_.PasswordBox("Enter RUN password to use in CP file. (blank=none)", kAppTitle)
                .text;
    }
}

bool ProtectedSave::SaveAgain() {
    state_.reuseProtectedPath = true;
    return SaveProtectedScript();
}

bool ProtectedSave::SaveAs(const std::string& path) {
    AskEmptyPasswords();
    return SaveProtectedTo(path);
}

bool ProtectedSave::SaveProtectedScript() {
    ReuseScope reuse(state_.reuseProtectedPath);
    if (state_.reuseProtectedPath) return SaveProtectedTo(document_.documentPath);
    return SaveProtectedTo({});
}

// An empty path: the file is chosen in cpDialog, once the text is known to encipher.
bool ProtectedSave::SaveProtectedTo(const std::string& chosen) {
    // Everything is enciphered before a file is chosen or touched: a text that cannot be
    // stored whole is refused with the document and any old file as they were.
    const EncodedFile encoded =
        EncodeProtectedScript({state_.editPassword, state_.runPassword, view_.EditorText()});
    if (!encoded.ok()) {
        boxes_.MsgBox(DescribeFormatProblem(encoded.problem), box::kOk + box::kExclamation,
                      "DANGER");
        return false;
    }
    std::string path = chosen;
    if (path.empty()) {
        state_.cpDialog.title = "Save Code Protected File As";
        if (dialogs_.ShowSave(state_.cpDialog) != 0) return false;
        path = state_.cpDialog.fileName;
    }
    if (!WriteTo(path, encoded)) return false;
    document_.documentPath = path;
    view_.SetStatusText("* ENCRYPTED");
    document_.hasFileName = false;
    document_.documentSaved = true;
    files_.DocumentSettled();
    RecentFiles::Add(path);
    return true;
}

bool ProtectedSave::WriteTo(const std::string& path, const EncodedFile& file) {
    const ScriptWriteResult written = WriteProtectedFile(path, file);
    if (written.ok) return true;
    boxes_.MsgBox("The protected file could not be saved as " + path + ".\n" + written.error + ".",
                  box::kOk + box::kCritical, kAppTitle);
    return false;
}

}  // namespace corvelle
