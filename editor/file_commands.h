#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "editor/document_state.h"
#include "platform/seam/common_dialogs.h"

namespace corvelle {

class CommonDialogs;
class DocumentView;
class MessageBoxes;
class SystemServices;

// The File menu, the document buttons of the toolbar and the closing of the main window. Works
// on the program-wide DocumentState and reaches the window through DocumentView.
class FileCommands {
public:
    // How a long load is cut: into pieces of about pieceBytes (ending before a CR LF), with
    // pending events processed before the first piece and then before each piece once turnEvery
    // has passed since they last were. A repaint costs more than a piece, so the window has its
    // turn about once a frame, not once a piece.
    struct LoadPacing {
        std::size_t pieceBytes = 256 * 1024;
        std::chrono::milliseconds turnEvery{16};
    };

    FileCommands(DocumentState& document, const std::string& startupArgument, DocumentView& view,
                 MessageBoxes& boxes, CommonDialogs& dialogs, SystemServices& system);

    // The script dialog, shared by Open and Save As; start-up presets its file name.
    CommonDialog& Comdia() { return comdia_; }

    void NewFromMenu();
    void NewFromToolbar();
    void OpenScript();
    // Opens a named script as Open opens the one chosen in its dialog (a dropped file).
    void OpenScriptFile(const std::string& path);
    // True when the text was written (and the document counts as saved).
    bool SaveScript();
    bool SaveScriptAs();
    // The unsaved-changes prompt before the document is replaced or the program ends: false
    // when the user cancels, or when the save asked for did not happen.
    bool MayReplaceDocument();
    void Exit();
    // The main window is being closed: false keeps it open; otherwise the program ends.
    bool Close();
    // Every change of the editor text.
    void OnTextChanged();
    // Told of every change that leaves the text unsaved, and of every save or discard after
    // which nothing is unsaved; the protected save and open report theirs to DocumentSettled.
    struct DocumentObserver {
        std::function<void()> changed;
        std::function<void()> settled;
    };
    void SetDocumentObserver(DocumentObserver observer) { observer_ = std::move(observer); }
    void DocumentSettled();
    // Toolbar Save: Save, which writes a protected document again through the protected save.
    void ToolbarSave();

    // The protected save: writes the editor text as a protected file under path, the
    // document's own for Save. Every save to a name ending in ".qCP" (any case) goes through it:
    // a plain script is never written there. Without one, such a save is refused.
    using ProtectedSave = std::function<bool(const std::string& path, bool reuseProtectedPath)>;
    void SetProtectedSave(ProtectedSave save) { protectedSave_ = std::move(save); }

    // Puts a text into the editor in pieces, keeping the window responsive; the window's
    // document commands are out of use meanwhile (DocumentView::SetLoading). Used by Open and by
    // start-up.
    void LoadEditorText(const std::string& text);
    // The status bar shows the document's encoding: after a change of DocumentState::encoding.
    void ShowEncoding();
    void SetLoadPacing(LoadPacing pacing) { pacing_ = pacing; }

private:
    enum class SaveChoice { NotAsked, Saved, NotSaved, Discard, Cancel };
    SaveChoice OfferSave();
    // The unsaved-changes prompt before another script replaces the text: false keeps it.
    void LoadScript(const std::string& path);
    bool MayEndProgram();
    bool WriteDocument(const std::string& path, std::string_view text, FileEncoding encoding);
    static bool IsProtectedName(const std::string& path);
    bool SaveProtectedAs(const std::string& path, bool reuseProtectedPath);
    void ReportOpenFailure(const std::string& path, const std::string& reason);
    // status: what the status bar says after the save.
    void MarkSaved(const std::string& path, FileEncoding encoding, const std::string& status = {});
    // The encoding Save keeps for text: the document's, or UTF-8 when Windows-1252 cannot hold
    // it.
    FileEncoding EncodingToSave(std::string_view text) const;

    DocumentState& document_;
    const std::string& startupArgument_;
    DocumentView& view_;
    MessageBoxes& boxes_;
    CommonDialogs& dialogs_;
    SystemServices& system_;
    CommonDialog comdia_;
    ProtectedSave protectedSave_;
    DocumentObserver observer_;
    LoadPacing pacing_;
};

}  // namespace corvelle
