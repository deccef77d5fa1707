/*
 * Carries out New, Open, Save and the end of the program on one document state and one view.
 * Commands that would lose the text first go through OfferSave, whose answer decides whether they
 * go on. Successful plain loads and saves end in MarkSaved, which brings path, flags, encoding,
 * caption and status into step. Text set through the view can come back as a change notification,
 * so the state has to be settled after the text, not before.
 */
#include "editor/file_commands.h"

#include <algorithm>
#include <new>

#include "editor/document_view.h"
#include "editor/recent_files.h"
#include "editor/script_file.h"
#include "engine/script_encoding.h"
#include "engine/windows1252_text.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/system_services.h"

namespace corvelle {

namespace {

constexpr const char* kSavePrompt = "Do you wish to save changes?";
constexpr const char* kUntitledName = "Untitled.qvx";
constexpr const char* kSavedAsUtf8 =
    "Saved as UTF-8: the script holds characters Windows-1252 lacks.";
constexpr FileEncoding kUtf8{ScriptEncoding::kUtf8, false};

}  // namespace

FileCommands::FileCommands(DocumentState& document, const std::string& startupArgument,
                           DocumentView& view, MessageBoxes& boxes, CommonDialogs& dialogs,
                           SystemServices& system)
    : document_(document),
      startupArgument_(startupArgument),
      view_(view),
      boxes_(boxes),
      dialogs_(dialogs),
      system_(system) {
    comdia_.defaultExt = "*.qvx";
    comdia_.filter =
        "Windows Batch File (*.qvx)|*.qvx|Text File (*.txt)|*.txt|All Files (*.*)|*.*|";
    // The save dialog works with these names; SaveScriptAs turns the chosen one back into an
    // encoding.
    for (const FileEncoding encoding :
         {FileEncoding{}, kUtf8, FileEncoding{ScriptEncoding::kUtf8, true}}) {
        comdia_.encodings.push_back(EncodingName(encoding));
    }
    ShowEncoding();
}

void FileCommands::ShowEncoding() {
    view_.SetEncodingText(EncodingName(document_.encoding));
}

FileCommands::SaveChoice FileCommands::OfferSave() {
    if (document_.documentSaved) return SaveChoice::NotAsked;
    switch (boxes_.MsgBox(kSavePrompt, box::kYesNoCancel + box::kQuestion, kAppTitle)) {
        case box::kAnswerYes:
            // SaveScript also returns false when its dialog is cancelled or the name is refused,
            // so NotSaved covers more than a failed write.
            return SaveScript() ? SaveChoice::Saved : SaveChoice::NotSaved;
        case box::kAnswerNo:
            // Only the observer is told here. documentSaved stays false, so if the open dialog is
            // then cancelled, the next command asks again.
            DocumentSettled();
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
    }
}

void FileCommands::NewFromMenu() {
    const SaveChoice choice = OfferSave();
    // A Yes saves and ends the command: the text stays.
    if (choice != SaveChoice::NotAsked && choice != SaveChoice::Discard) return;
    // Emptying the text can raise the change notification, which writes "*" in the status bar; the
    // status is therefore cleared afterwards.
    view_.SetEditorText("");
    view_.SetStatusText("");
    comdia_.fileName = kUntitledName;
    document_.documentPath.clear();
    view_.SetCaption(kUntitledCaption);
    document_.hasFileName = false;
    document_.encoding = {};
    ShowEncoding();
}

// Unlike NewFromMenu, this keeps the path, the caption and the status text. With hasFileName
// false, the next SaveScript asks for a name if the kept path is a plain script's.
void FileCommands::NewFromToolbar() {
    const SaveChoice choice = OfferSave();
    if (choice != SaveChoice::NotAsked && choice != SaveChoice::Discard) return;
    view_.SetEditorText("");
    document_.hasFileName = false;
    document_.encoding = {};
    ShowEncoding();
}

bool FileCommands::MayReplaceDocument() {
    const SaveChoice choice = OfferSave();
    // Changes that were to be saved but were not are not thrown away by loading over them.
    return choice != SaveChoice::Cancel && choice != SaveChoice::NotSaved;
}

void FileCommands::OpenScript() {
    if (!MayReplaceDocument()) return;
    comdia_.title = "Open File";
    // A result other than 0 means no file was chosen, and the document stays as it is.
    if (dialogs_.ShowOpen(comdia_) != 0) return;
    LoadScript(comdia_.fileName);
}

void FileCommands::OpenScriptFile(const std::string& path) {
    if (!MayReplaceDocument()) return;
    // As if chosen in the dialog, which proposes the name next time.
    comdia_.fileName = path;
    LoadScript(path);
}

void FileCommands::LoadScript(const std::string& path) {
    // The whole file is read before anything changes, so a file that cannot be read leaves the
    // document as it was.
    const ScriptFileResult file = ReadScriptFile(path);
    if (!file.ok) {
        ReportOpenFailure(path, file.error);
        return;
    }
    // State and text are copied while both are still untouched, for the way back if memory runs
    // out during the load.
    const DocumentState before = document_;
    const std::string textBefore = view_.EditorText();
    document_.documentPath = path;
    view_.SetCaption(DocumentCaption(path));
    view_.SetBusyPointer(true);
    try {
        LoadEditorText(file.text);
    } catch (const std::bad_alloc&) {
        // What was loaded so far goes first, so that the old text has room again.
        view_.SetEditorText("");
        view_.SetEditorText(textBefore);
        // Restored after the text, because putting the old text back can mark the document as
        // changed; the copy brings back the true saved flag.
        document_ = before;
        view_.SetCaption(before.documentPath.empty() ? kUntitledCaption
                                                     : DocumentCaption(before.documentPath));
        view_.SetStatusText(before.documentSaved ? "" : "*");
        view_.SetBusyPointer(false);
        ReportOpenFailure(path, TooLargeToEdit(file.text.size()));
        return;
    }
    view_.SetBusyPointer(false);
    // Must follow the load, since the arriving pieces can mark the document as changed.
    MarkSaved(path, file.encoding);
}

// The reason comes without a full stop, which is added here.
void FileCommands::ReportOpenFailure(const std::string& path, const std::string& reason) {
    boxes_.MsgBox("The script " + path + " could not be opened.\n" + reason + ".",
                  box::kOk + box::kCritical, kAppTitle);
}

void FileCommands::LoadEditorText(const std::string& text) {
    view_.SetLoading(true);
    // The commands come back also when the load fails on the way.
    struct Loaded {
        DocumentView& view;
        ~Loaded() { view.SetLoading(false); }
    } loaded{view_};
    view_.SetEditorText("");
    // At least 1, or the loop would stand still: pieces after the first start at a CR LF, and a
    // search from that very place would find the same pair and give an empty piece.
    const std::size_t pieceBytes = std::max<std::size_t>(pacing_.pieceBytes, 1);
    using Clock = std::chrono::steady_clock;
    // A long text gives the window its turn before the first piece: reading the file has
    // already kept it waiting.
    Clock::time_point lastTurn = Clock::now() - pacing_.turnEvery;
    // With pieces of 4 bytes, "ab\r\ncdef\r\ng" is searched from 4, finds the pair at 8 and sends
    // "ab\r\ncdef". The next search finds none, and the rest, "\r\ng", goes as the last piece.
    std::size_t start = 0;
    while (start < text.size()) {
        if (text.size() > pieceBytes && Clock::now() - lastTurn >= pacing_.turnEvery) {
            // Window events run in the middle of the load here, which is why the loading state has
            // to be set before the loop.
            view_.ProcessPendingEvents();
            lastTurn = Clock::now();
        }
        // Pieces end before a CR LF, so each line reaches the editor whole.
        std::size_t end = text.find("\r\n", start + pieceBytes);
        if (end == std::string::npos) end = text.size();
        view_.AppendEditorText(text.substr(start, end - start));
        start = end;
    }
}

// Keeps the document's encoding as long as it can hold the whole text. Nothing is stored here; the
// document takes the new encoding only once the file is written.
FileEncoding FileCommands::EncodingToSave(std::string_view text) const {
    if (FirstUnencodable(text, document_.encoding) == std::string_view::npos) {
        return document_.encoding;
    }
    return kUtf8;
}

bool FileCommands::SaveScript() {
    // The toolbar's rule: a document whose name ends in QCP is a protected one.
    const bool protectedDocument = protectedSave_ && EndsWithUpper(document_.documentPath, "QCP");
    // With a protected save installed, a name like NOTEQCP counts even without the dot; without
    // one, only names in .QCP do, and SaveProtectedAs refuses them. This comes before the
    // hasFileName test, so such a name is not written as plain text.
    if (protectedDocument || IsProtectedName(document_.documentPath)) {
        return SaveProtectedAs(document_.documentPath, /*reuseProtectedPath=*/true);
    }
    if (!document_.hasFileName) return SaveScriptAs();
    const std::string text = view_.EditorText();
    const FileEncoding encoding = EncodingToSave(text);
    if (!WriteDocument(document_.documentPath, text, encoding)) return false;
    // The status is chosen before MarkSaved runs, while document_ still holds the old encoding to
    // compare with.
    MarkSaved(document_.documentPath, encoding,
              encoding == document_.encoding ? std::string() : kSavedAsUtf8);
    return true;
}

bool FileCommands::SaveScriptAs() {
    const std::string text = view_.EditorText();
    comdia_.title = "Save File As";
    // Proposes an encoding that fits the text; the user may still pick another in the dialog.
    comdia_.encoding = EncodingName(EncodingToSave(text));
    if (dialogs_.ShowSave(comdia_) != 0) return false;
    const std::string path = comdia_.fileName;
    if (IsProtectedName(path)) return SaveProtectedAs(path, /*reuseProtectedPath=*/false);
    FileEncoding encoding = EncodingToSave(text);
    EncodingNamed(comdia_.encoding, encoding);
    // The chosen encoding may be narrower than the proposed one. The text is checked before the
    // file is touched, so a refusal leaves an existing file alone.
    if (const std::size_t at = FirstUnencodable(text, encoding); at != std::string_view::npos) {
        const std::string_view character = Utf8CharacterAt(text, at);
        boxes_.MsgBox("The script cannot be saved as " + EncodingName(encoding) + ": it lacks \"" +
                          std::string(character) + "\" (" + CharacterCode(character) +
                          ") in line " + std::to_string(LineOfOffset(text, at)) +
                          ".\nChoose UTF-8 to keep every character.",
                      box::kOk + box::kExclamation, kAppTitle);
        return false;
    }
    if (!WriteDocument(path, text, encoding)) return false;
    // True only if the old encoding could not hold the text, so a user who freely picks UTF-8 gets
    // no notice. Worked out before MarkSaved replaces the old encoding.
    const bool widened = encoding != document_.encoding &&
                         FirstUnencodable(text, document_.encoding) != std::string_view::npos;
    MarkSaved(path, encoding, widened ? kSavedAsUtf8 : std::string());
    return true;
}

// Reports a failure itself, so callers only pass the false on.
bool FileCommands::WriteDocument(const std::string& path, std::string_view text,
                                 FileEncoding encoding) {
    const ScriptWriteResult written = WriteScriptFile(path, text, encoding);
    if (written.ok) return true;
    boxes_.MsgBox("The script could not be saved as " + path + ".\n" + written.error + ".",
                  box::kOk + box::kCritical, kAppTitle);
    return false;
}

void FileCommands::MarkSaved(const std::string& path, FileEncoding encoding,
                             const std::string& status) {
    document_.documentPath = path;
    view_.SetCaption(DocumentCaption(path));
    document_.hasFileName = true;
    document_.documentSaved = true;
    document_.encoding = encoding;
    ShowEncoding();
    view_.SetStatusText(status);
    // The observer is told after the state is complete, so it sees the document as saved.
    DocumentSettled();
    RecentFiles::Add(path);
}

bool FileCommands::MayEndProgram() {
    // A Yes whose save fails or is cancelled keeps the program, and the changes, alive.
    return MayReplaceDocument();
}

void FileCommands::Exit() {
    if (MayEndProgram()) system_.EndProgram(0);
}

bool FileCommands::Close() {
    if (!MayEndProgram()) return false;
    system_.EndProgram(0);
    return true;
}

void FileCommands::OnTextChanged() {
    // With a startup argument, changes to the text leave the saved flag alone, and OfferSave does
    // not ask because of them.
    if (!startupArgument_.empty()) return;
    document_.documentSaved = false;
    view_.SetStatusText("*");
    if (observer_.changed) observer_.changed();
}

void FileCommands::DocumentSettled() {
    if (observer_.settled) observer_.settled();
}

void FileCommands::ToolbarSave() {
    SaveScript();
}

bool FileCommands::IsProtectedName(const std::string& path) {
    return EndsWithUpper(path, ".QCP");
}

bool FileCommands::SaveProtectedAs(const std::string& path, bool reuseProtectedPath) {
    // The handler's result goes back through SaveScript to OfferSave, so a failed protected save
    // also stops the command that would replace the text.
    if (protectedSave_) return protectedSave_(path, reuseProtectedPath);
    // Read back as a protected file, the plain text would only be reported as corrupted.
    boxes_.MsgBox("The script could not be saved as " + path +
                      ".\nA name ending in .qCP is for protected files only.",
                  box::kOk + box::kExclamation, kAppTitle);
    return false;
}

}  // namespace corvelle
