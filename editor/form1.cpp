#include "editor/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "editor/code_editor.h"
#include "editor/document_state.h"
#include "editor/document_wiring.h"
#include "editor/editor_commands.h"
#include "editor/editor_text.h"
#include "editor/insert_wiring.h"
#include "editor/main_menu.h"
#include "editor/media_check_command.h"
#include "editor/print_commands.h"
#include "editor/run_commands.h"
#include "editor/toolbar.h"
#include "engine/run_state.h"
#include "engine/scoped_flag.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

constexpr int kFormWidth = 6750;
constexpr int kTextWidth = 6735;
constexpr int kTextHeight = 3675;

}  // namespace

Form1::Form1(const Parts& parts)
    : QMainWindow(nullptr, kFixedWindowFlags),
      engine_(parts.engine),
      document_(parts.document),
      text1_(new CodeEditor(this)),
      statusLabel_(new QLabel(this)) {
    setObjectName("Form1");
    setWindowTitle("Corvelle - [Untitled.qvx]");
    BuildLayout();
    actions_ = BuildMainMenu(*menuBar());
    documentWiring_ = std::make_unique<DocumentWiring>(*this, document_, engine_, parts.dialogs);
    insertWiring_ =
        std::make_unique<InsertWiring>(*this, engine_, parts.dialogs, parts.pickerResult);
    text1_->AddContextEntries({insertWiring_->EditCommandAction(), nullptr}, 0);
    AddMediaCheck(parts.mediaProbes);
    ConnectCommands();
    ConnectPrinting(parts);
    DisableUnbuiltCommands();
    editorCommands_ = std::make_unique<EditorCommands>(*this, *text1_, engine_.boxes);
    for (QAction* action : editorCommands_->Actions()) {
        actions_.insert(action->objectName(), action);
    }
    text1_->SetLastAnswerSource([this] { return engine_.run.lastAnswer; });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form1::TakeKeyboardBack);
    // Fixed both ways: a taller window would only add an empty band under the editor.
    setFixedSize(TwipsToPixels(kFormWidth), sizeHint().height());
}

Form1::~Form1() = default;

FileCommands& Form1::Files() const {
    return documentWiring_->Commands();
}

InsertWiring& Form1::Inserter() const {
    return *insertWiring_;
}

void Form1::ConnectPrinting(const Parts& parts) {
    printCommands_ =
        std::make_unique<PrintCommands>(parts.dialogs, parts.printer, engine_.boxes, engine_.system,
                                        *this, [this] { ShowInFront(); });
    const auto connect = [this](const char* name, void (PrintCommands::*command)()) {
        QObject::connect(Action(name), &QAction::triggered, this, [this, command] {
            if (Files().IsLoading()) return;  // the text is not all there to print yet
            (printCommands_.get()->*command)();
        });
    };
    connect("mnufprint", &PrintCommands::Print);
    connect("mnufprintsetup", &PrintCommands::PrinterSetup);
}

void Form1::ShowInFront() {
    show();
    raise();
    activateWindow();
}

void Form1::AddMediaCheck(MediaProbesMaker makeProbes) {
    mediaCheck_ =
        std::make_unique<MediaCheckCommand>(engine_, *text1_, std::move(makeProbes), this);
    auto* action = new QAction("Check Media", this);
    action->setObjectName("mediacheck");
    action->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    actions_.insert(action->objectName(), action);
    connect(action, &QAction::triggered, this, [this] {
        if (Files().IsLoading()) return;  // the text is not all there yet
        mediaCheck_->Start();
    });
    text1_->AddContextEntries({action, nullptr});
}

void Form1::BuildLayout() {
    addToolBar(new Toolbar(this));
    text1_->setObjectName("Text1");
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text1_->setFixedSize(TwipsToPixels(kTextWidth), TwipsToPixels(kTextHeight));
    setCentralWidget(text1_);
    connect(text1_->document(), &QTextDocument::contentsChanged, this,
            [this] { editorBytes_.reset(); });
    statusBar()->setObjectName("StatusBar1");
    UseFramelessStatusBar(*statusBar());
    statusLabel_->setObjectName("StatusText");
    statusBar()->addWidget(statusLabel_, 1);
}

void Form1::ConnectCommands() {
    auto* toolbar = findChild<Toolbar*>("Toolbar1");
    connect(Action("mnurun"), &QAction::triggered, this, &Form1::Run);
    connect(Action("mnusyntexcheck"), &QAction::triggered, this, &Form1::SyntaxCheck);
    connect(toolbar, &Toolbar::RunClicked, this, &Form1::Run);
    connect(toolbar, &Toolbar::SyntaxClicked, this, &Form1::SyntaxCheck);
    connect(Action("mnuabout"), &QAction::triggered, this, [this] { AboutCommand(engine_.boxes); });
    runActions_ = {Action("mnurun"), Action("mnusyntexcheck"), toolbar->Button("run"),
                   toolbar->Button("syntax")};
}

// Commands whose features are not part of the program yet.
void Form1::DisableUnbuiltCommands() {
    for (const char* name : {"mnufpref", "mnutdecode", "mnutcode"}) {
        Action(name)->setEnabled(false);
    }
}

void Form1::Guarded(const std::function<void()>& command) {
    if (engine_.run.running || engine_.run.waiting) return;
    if (Files().IsLoading()) return;  // the text is not all there yet
    const int textsTaken = textsTaken_;
    {
        // Also over the boxes asked before the run itself starts.
        const ScopedFlag commandGoing(commandGoing_);
        RunStateChanged();
        command();
    }
    RunStateChanged();
    if (textsTaken_ != textsTaken) ShowFailingLine();
    text1_->RefreshChecks();  // a run may have answered a question
    // The run's windows had the keyboard; typing goes to the script again.
    if (isVisible()) {
        activateWindow();
        text1_->setFocus();
    }
}

// A window manager may hand the keyboard to a window after the program has hidden it again (the
// output window of a run that did not wait): typing would go nowhere, so it goes to the editor.
void Form1::TakeKeyboardBack(QWindow* focused) {
    if (focused == nullptr || focused->isVisible() || !isVisible()) return;
    if (commandGoing_ || engine_.run.running || engine_.run.waiting) return;
    activateWindow();
    text1_->setFocus();
}

void Form1::RunStateChanged() {
    const bool idle = !commandGoing_ && !engine_.run.running && !engine_.run.waiting;
    for (QAction* action : runActions_) action->setEnabled(idle);
}

void Form1::ShowFailingLine() {
    // Check mode still on with "FAIL" after a text was taken: a check rejected a line, and its
    // CHECK FAILED message has been closed.
    if (engine_.run.checkMode && engine_.run.failStatus == kFail) {
        text1_->GoToLine(engine_.run.lineNumber);
    }
}

void Form1::Run() {
    Guarded([this] { RunCommand(engine_); });
}

void Form1::SyntaxCheck() {
    Guarded([this] { SyntaxCheckCommand(engine_); });
}

void Form1::CentreOnScreen() {
    adjustSize();
    corvelle::CentreOnScreen(*this);
}

void Form1::SetStatusText(const std::string& text) {
    statusText_ = text;
    statusIsCurrentLine_ = false;
    ScheduleStatus();
}

void Form1::ShowCurrentLine(const std::string& currentLine) {
    // The engine's own line is read when the label is updated, not copied for every line.
    if (&currentLine != &engine_.run.currentLine) return SetStatusText(currentLine);
    statusIsCurrentLine_ = true;
    ScheduleStatus();
}

std::string Form1::StatusText() const {
    return statusIsCurrentLine_ ? engine_.run.currentLine : statusText_;
}

void Form1::ScheduleStatus() {
    // A run sets the status for every line without letting events in between, so only the
    // last text can ever be seen: the label takes it at the next event pass.
    if (statusPending_) return;
    statusPending_ = true;
    QTimer::singleShot(0, this, [this] { FlushStatus(); });
}

void Form1::FlushStatus() {
    statusPending_ = false;
    statusLabel_->setText(ToQString(StatusText()));
}

void Form1::SetBusyPointer(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

std::string Form1::EditorText() {
    return *ScriptText();
}

std::shared_ptr<const std::string> Form1::ScriptText() {
    ++textsTaken_;  // a run or check starts
    // Converted once per change: running the same text again costs no conversion. A change
    // drops the bytes here; a run that holds them keeps them.
    if (!editorBytes_) editorBytes_ = std::make_shared<const std::string>(EditorBytes(*text1_));
    return editorBytes_;
}

void Form1::SetEditorText(const std::string& bytes) {
    SetEditorBytes(*text1_, bytes);
}

void Form1::RequestClose() {
    close();
}

std::string Form1::DocumentFolder() {
    if (document_.documentPath.empty()) return {};
    return FromQString(QFileInfo(ToQString(document_.documentPath)).absolutePath());
}

void Form1::closeEvent(QCloseEvent* event) {
    if (Files().Close()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace corvelle
