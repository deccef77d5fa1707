#include "protection/protected_open.h"

#include "editor/document_view.h"
#include "editor/file_commands.h"
#include "editor/recent_files.h"
#include "platform/seam/common_dialogs.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/system_services.h"
#include "protection/protected_file.h"

namespace corvelle {

namespace {

constexpr int kFailureBox = box::kOk + box::kCritical;

// How a run from the command line ends when it cannot start: the file cannot be opened, or the
// run password is refused.
constexpr int kCannotOpenStatus = 2;
constexpr int kRefusedStatus = 1;

// The hourglass for the whole program while a file is read.
class BusyScope {
public:
    explicit BusyScope(SystemServices& system) : system_(system) { system_.SetBusyPointer(true); }
    ~BusyScope() { system_.SetBusyPointer(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    SystemServices& system_;
};

// Why a file could not be read, as the second line of the report: "No such file or
// directory.". A protected file is opened, not edited, and the size says so.
std::string ReasonSentence(std::string error) {
    const std::string_view edit = "too large to edit";
    if (const std::size_t at = error.find(edit); at != std::string::npos) {
        error.replace(at, edit.size(), "too large to open");
    }
    if (!error.empty() && error.back() != '.') error += '.';
    return error;
}

ProtectedReadResult ReadBusy(const std::string& path, SystemServices& system) {
    BusyScope busy(system);
    return ReadProtectedFile(path);
}

}  // namespace

ProtectedOpen::ProtectedOpen(ProtectionState& state, DocumentState& document,
                             const std::string& startupArgument, DocumentView& view,
                             FileCommands& files, Services services)
    : state_(state),
      document_(document),
      startupArgument_(startupArgument),
      view_(view),
      files_(files),
      services_(std::move(services)) {}

void ProtectedOpen::OpenCodeProtectedFile() {
    state_.protectedOpenMode = false;
    OpenProtectedScript();
}

void ProtectedOpen::OpenCodeProtectedFile(const std::string& path) {
    state_.protectedOpenMode = false;
    if (!files_.MayReplaceDocument()) return;
    ProtectedReadResult read = ReadBusy(path, services_.system);
    if (Readable(read)) EditMode(path, std::move(read.file));
}

void ProtectedOpen::RunCodeProtectedFile() {
    state_.protectedOpenMode = true;
    OpenProtectedScript();
}

void ProtectedOpen::OpenProtectedScript() {
    std::string path = startupArgument_;
    if (!state_.protectedOpenMode && !ChooseFile(path)) return;
    ProtectedReadResult read = ReadBusy(path, services_.system);
    if (!Readable(read)) {
        if (state_.protectedOpenMode) services_.system.EndProgram(kCannotOpenStatus);
        return;
    }
    if (state_.protectedOpenMode) {
        RunMode(std::move(read.file));
    } else {
        EditMode(path, std::move(read.file));
    }
}

bool ProtectedOpen::ChooseFile(std::string& path) {
    if (!files_.MayReplaceDocument()) return false;
    state_.cpDialog.title = "Open Code Protected File";
    if (services_.dialogs.ShowOpen(state_.cpDialog) != 0) return false;
    path = state_.cpDialog.fileName;
    return true;
}

bool ProtectedOpen::Readable(const ProtectedReadResult& read) {
    // Once per reading: a plain script opened by mistake would otherwise bring one box for
    // every character that falls out of range.
    if (read.file.dropped > 0) {
        services_.boxes.MsgBox("During decryption there was an error.",
                               box::kOk + box::kExclamation, "DANGER");
    }
    if (read.ok && read.file.valid) return true;
    std::string message = "Due to invalid/corrupted .qCP file.";
    if (!read.ok) {
        message += '\n';
        message += ReasonSentence(read.error);
    }
    services_.boxes.MsgBox(message, kFailureBox, "SYSTEM CANCELED:");
    return false;
}

void ProtectedOpen::RunMode(DecodedFile file) {
    const std::string& stored = file.storedRunLine;
    const bool accepted =
        stored == kRunLinePrefix ||
        AnswerMatches(
            stored, kRunLinePrefix,
            services_.boxes.PasswordBox("Please enter password to run CP File:", kAppTitle).text);
    if (!accepted) {
        PasswordNotCorrect();
        services_.system.EndProgram(kRefusedStatus);
        return;
    }
    // Relative paths in the script resolve against the protected file's folder.
    document_.documentPath = startupArgument_;
    // The run holds one copy of the text: the deciphered bytes go once they are converted, and
    // the editor, never shown, is not handed one.
    const std::string text = ScriptTextOf(file);
    std::string().swap(file.text);
    services_.runScript(text);
    // The end of the run ends the program; should it come back here, the program ends anyway.
    services_.system.EndProgram(0);
}

void ProtectedOpen::EditMode(const std::string& path, DecodedFile file) {
    const InputBoxAnswer answer =
        services_.boxes.PasswordBox("Please enter password to edit CP File:", kAppTitle);
    if (!AnswerMatches(file.storedEditLine, kEditLinePrefix, answer.text)) {
        // The document stays as it was, unsaved edits included, so Exit still offers to save.
        PasswordNotCorrect();
        return;
    }
    document_.documentPath = path;
    view_.SetCaption(DocumentCaption(path));
    // The deciphered bytes go once converted, before the editor takes its own copy.
    std::string text = ScriptTextOf(file);
    std::string().swap(file.text);
    files_.LoadEditorText(text);
    std::string().swap(text);
    state_.editPassword = EditPasswordOf(file);
    state_.runPassword = RunPasswordOf(file);
    document_.hasFileName = false;
    // Save As writes it as a plain script, which starts as a new one does.
    document_.encoding = {};
    files_.ShowEncoding();
    document_.documentSaved = true;
    view_.SetStatusText("");
    files_.DocumentSettled();
    RecentFiles::Add(path);
}

void ProtectedOpen::PasswordNotCorrect() {
    services_.boxes.MsgBox("Password not correct.", kFailureBox, "Accessing CP File");
}

}  // namespace corvelle
