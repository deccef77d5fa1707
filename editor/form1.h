#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "editor/code_editor.h"
#include "editor/run_commands.h"
#include "engine/engine_context.h"
#include "engine/main_window_surface.h"
#include "platform/seam/media_probes.h"

class QAction;
class QActionGroup;
class QLabel;
class QWindow;

namespace corvelle {

class DebugCommands;
class EditorCommands;
class FindBar;
struct DocumentState;
class CommonDialogs;
class DocumentWiring;
class FileCommands;
class RecentFiles;
class MediaCheckCommand;
class InsertWiring;
class PrintCommands;
class TextPrinter;
class Toolbar;

// The main window: the editor Text1, the menu tree, the toolbar and StatusBar1.
class Form1 : public QMainWindow, public MainWindowSurface {
    Q_OBJECT
public:
    // What the window works with; the owner keeps all of it alive as long as the window.
    struct Parts {
        DocumentState& document;
        // The engine the window's commands run on; its main window is this one.
        EngineContext& engine;
        CommonDialogs& dialogs;
        std::string& pickerResult;
        TextPrinter& printer;
        // For Check Media.
        MediaProbesMaker mediaProbes;
    };

    // Builds the window and connects its menus and toolbar, once.
    explicit Form1(const Parts& parts);
    ~Form1() override;

    // The document's encoding, at the right of the status bar.
    void SetEncodingText(const std::string& text);

    // MainWindowSurface
    void SetStatusText(const std::string& text) override;
    // Reads the engine's current line when the label is next updated.
    void ShowCurrentLine() override;
    void SetBusyPointer(bool busy) override;
    std::string EditorText() override;
    void RequestClose() override;
    std::string DocumentFolder() override;
    void RunStateChanged() override;

    CodeEditor* Text1() const { return text1_; }
    // Find and Replace, under the editor.
    FindBar* Find() const { return findBar_; }
    Toolbar* Toolbar1() const { return toolbar_; }
    QAction* Action(const QString& name) const { return actions_.value(name); }
    // Every command that works on the document, out of use together while a text loads.
    QActionGroup* DocumentActions() const { return documentActions_; }
    // The status text as last set (the label follows at the next event pass).
    std::string StatusText() const;
    // At the specified size, in the middle of the screen.
    void CentreOnScreen();
    // Where and how large it was when the program last ended, on the screen it was on; centred
    // at its last size when that screen is gone, at its specified size the first time.
    void PlaceAsLastTime();
    void SetEditorText(const std::string& bytes);

    // The File menu's commands; closing the window asks them first.
    FileCommands& Files() const;
    // File > Recent Files.
    RecentFiles& Recent() const;
    // The Events menu and Edit Command, with the picker windows.
    InsertWiring& Inserter() const;
    // Shows the window and brings it to the front.
    void ShowInFront();
    // The name a print job of the document goes by.
    std::string PrintJobName() const;

    // Check Media: Shift+F4, and an entry of Text1's context menu.
    MediaCheckCommand& MediaCheck() const { return *mediaCheck_; }

    // The Run and Syntax Check commands, kept from starting inside a running script.
    void Run();
    void SyntaxCheck();
    // A Run command for part of the text or with a place to pause (the Debug menu's).
    void Run(const RunRequest& request);
    // No run, check or Run command is going on.
    bool Idle() const;
    // The Debug menu, its breakpoints and the Problems window.
    DebugCommands& Debug() const { return *debug_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void ConnectCommands();
    void ConnectPrinting(const Parts& parts);
    void AddMediaCheck(MediaProbesMaker makeProbes);
    void AddToolsItems();
    void AddDebugMenu();
    void GroupDocumentActions();
    // Runs a command that may start a run or check; command says whether it did.
    void Guarded(const std::function<bool()>& command);
    void TakeKeyboardBack(QWindow* focused);
    void ShowFailingLine();
    void ScheduleStatus();
    void FlushStatus();

    EngineContext& engine_;
    DocumentState& document_;
    // Actions that would start a run or check, out of use while one is going on.
    QList<QAction*> runActions_;
    QHash<QString, QAction*> actions_;
    CodeEditor* text1_;
    FindBar* findBar_;
    Toolbar* toolbar_;
    QActionGroup* documentActions_;
    QLabel* statusLabel_;
    QSize specifiedSize_;
    QLabel* encodingLabel_;
    std::string statusText_;
    bool statusPending_ = false;
    // The status is the engine's current line rather than statusText_.
    bool statusIsCurrentLine_ = false;
    bool commandGoing_ = false;  // Run or Syntax Check, from its first box to its end
    std::unique_ptr<DocumentWiring> documentWiring_;
    std::unique_ptr<EditorCommands> editorCommands_;
    std::unique_ptr<DebugCommands> debug_;
    std::unique_ptr<MediaCheckCommand> mediaCheck_;
    std::unique_ptr<InsertWiring> insertWiring_;
    std::unique_ptr<PrintCommands> printCommands_;
};

}  // namespace corvelle
