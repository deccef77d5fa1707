#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine_context.h"
#include "engine/main_window_surface.h"

class QAction;
class QLabel;
class QPlainTextEdit;

namespace corvelle {

struct DocumentState;
class CommonDialogs;
class DocumentWiring;
class FileCommands;

// The main window: the editor Text1, the menu tree, the toolbar and StatusBar1.
class Form1 : public QMainWindow, public MainWindowSurface {
    Q_OBJECT
public:
    explicit Form1(DocumentState& document);
    ~Form1() override;
    // The engine the window's commands run on; set once, right after construction.
    void AttachEngine(EngineContext& ctx) { ctx_ = &ctx; }

    // MainWindowSurface
    void SetStatusText(const std::string& text) override;
    void SetBusyPointer(bool busy) override;
    std::string EditorText() override;
    void RequestClose() override;
    std::string DocumentFolder() override;
    void RunStateChanged() override;

    QPlainTextEdit* Text1() const { return text1_; }
    QAction* Action(const QString& name) const { return actions_.value(name); }
    // The status text as last set (the label follows at the next event pass).
    const std::string& StatusText() const { return statusText_; }
    void CentreOnScreen();
    void SetEditorText(const std::string& bytes);

    // Called when the window is asked to close; true lets it close. Without one it closes.
    std::function<bool()> onCloseRequested;
    // Actions that would start a run or check, disabled while one is going on.
    QList<QAction*> runActions;

    // The file commands, the toolbar's buttons and the change rule, on the dialogs given; set
    // once, after AttachEngine. Closing then asks the file commands first.
    void AttachFileCommands(CommonDialogs& dialogs);
    FileCommands* Files() const;

    // The Run and Syntax Check commands, kept from starting inside a running script.
    void Run();
    void SyntaxCheck();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void ConnectCommands();
    void Guarded(const std::function<void()>& command);
    void FlushStatus();

    EngineContext* ctx_ = nullptr;
    DocumentState& document_;
    QHash<QString, QAction*> actions_;
    QPlainTextEdit* text1_;
    QLabel* statusLabel_;
    std::string statusText_;
    // The editor text as bytes since its last change: runs take it without converting again.
    std::optional<std::string> editorBytes_;
    bool statusPending_ = false;
    bool commandGoing_ = false;  // Run or Syntax Check, from its first box to its end
    std::unique_ptr<DocumentWiring> documentWiring_;
};

}  // namespace corvelle
