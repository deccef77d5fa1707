#include "editor/form1.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "editor/code_editor.h"
#include "editor/completion_wiring.h"
#include "editor/debug_commands.h"
#include "editor/document_state.h"
#include "editor/document_wiring.h"
#include "editor/edit_menu.h"
#include "editor/editor_commands.h"
#include "editor/editor_text.h"
#include "editor/find_bar.h"
#include "editor/insert_wiring.h"
#include "editor/main_menu.h"
#include "editor/main_window_geometry.h"
#include "editor/media_check_command.h"
#include "editor/print_commands.h"
#include "editor/remembered_choices.h"
#include "editor/run_commands.h"
#include "editor/script_file.h"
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
    : QMainWindow(nullptr),
      engine_(parts.engine),
      document_(parts.document),
      text1_(new CodeEditor(this)),
      findBar_(new FindBar(*text1_, this)),
      toolbar_(new Toolbar(this)),
      documentActions_(new QActionGroup(this)),
      statusLabel_(new QLabel(this)),
      encodingLabel_(new QLabel(this)) {
    setObjectName("Form1");
    setWindowTitle("Corvelle - [Untitled.qvx]");
    BuildLayout();
    actions_ = BuildMainMenu(*menuBar());
    documentWiring_ = std::make_unique<DocumentWiring>(*this, document_, engine_, parts.dialogs);
    insertWiring_ =
        std::make_unique<InsertWiring>(*this, engine_, parts.dialogs, parts.pickerResult);
    text1_->AddContextEntries({insertWiring_->EditCommandAction(), nullptr}, 0);
    AddMediaCheck(parts.mediaProbes);
    AddToolsItems();
    AddDebugMenu();
    ConnectCommands();
    ConnectPrinting(parts);
    editorCommands_ = std::make_unique<EditorCommands>(*this, *text1_, *findBar_, engine_.boxes);
    for (QAction* action : editorCommands_->Actions()) {
        actions_.insert(action->objectName(), action);
    }
    actions_.insert(BuildEditMenu(*this, *text1_, editorCommands_->Actions(),
                                  insertWiring_->EditCommandAction()));
    GroupDocumentActions();
    text1_->SetDocumentFolderSource([this] { return DocumentFolder(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form1::TakeKeyboardBack);
    // It opens at its specified size; the editor grows and shrinks with it after that.
    specifiedSize_ = QSize(TwipsToPixels(kFormWidth), sizeHint().height());
    text1_->setMinimumSize(TwipsToPixels(kTextWidth) / 3, TwipsToPixels(kTextHeight) / 3);
    text1_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(specifiedSize_);
}

Form1::~Form1() = default;

FileCommands& Form1::Files() const {
    return documentWiring_->Commands();
}

RecentFiles& Form1::Recent() const {
    return documentWiring_->Recent();
}

InsertWiring& Form1::Inserter() const {
    return *insertWiring_;
}

void Form1::ConnectPrinting(const Parts& parts) {
    printCommands_ = std::make_unique<PrintCommands>(
        parts.dialogs, parts.printer, engine_.boxes, engine_.system, *this,
        [this] { return PrintJobName(); }, [this] { ShowInFront(); });
    const auto connect = [this](const char* name, void (PrintCommands::*command)()) {
        QObject::connect(Action(name), &QAction::triggered, this,
                         [this, command] { (printCommands_.get()->*command)(); });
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
    connect(action, &QAction::triggered, this, [this] { mediaCheck_->Start(); });
    text1_->AddContextEntries({action, nullptr});
}

// The Tools items that are not in the specified menu come after its own, behind a separator.
void Form1::AddToolsItems() {
    auto* tools = menuBar()->findChild<QMenu*>("mnutools");
    tools->addSeparator();
    tools->addAction(Action("mediacheck"));
    // Undoes "Don't ask again" in Run's box.
    auto* ask = new QAction("Ask Again Whether to Check Before Running", this);
    ask->setObjectName("askcheckbeforerun");
    const auto update = [ask] { ask->setEnabled(RememberedRunAnswer() != 0); };
    connect(tools, &QMenu::aboutToShow, ask, update);
    connect(ask, &QAction::triggered, this, [update] {
        RememberRunAnswer(0);
        update();
    });
    update();
    tools->addAction(ask);
    actions_.insert(ask->objectName(), ask);
    WireCompletion(*this, *text1_, *tools);
}

// A menu of its own, before About.
void Form1::AddDebugMenu() {
    debug_ = std::make_unique<DebugCommands>(*this, *text1_, engine_);
    menuBar()->insertMenu(Action("mnuabout"), debug_->Menu());
    actions_.insert(debug_->Actions());
    actions_.insert("mnudebug", debug_->Menu()->menuAction());
}

void Form1::BuildLayout() {
    addToolBar(toolbar_);
    text1_->setObjectName("Text1");
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text1_->setFixedSize(TwipsToPixels(kTextWidth), TwipsToPixels(kTextHeight));
    // The find bar, when shown, takes its room from the editor, under it.
    auto* editorArea = new QWidget(this);
    editorArea->setObjectName("EditorArea");
    auto* layout = new QVBoxLayout(editorArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(text1_, 1);
    layout->addWidget(findBar_);
    setCentralWidget(editorArea);
    statusBar()->setObjectName("StatusBar1");
    UseFramelessStatusBar(*statusBar());
    statusLabel_->setObjectName("StatusText");
    statusBar()->addWidget(statusLabel_, 1);
    encodingLabel_->setObjectName("EncodingText");
    encodingLabel_->setAccessibleName("Encoding");
    encodingLabel_->setContentsMargins(4, 0, 6, 0);
    statusBar()->addPermanentWidget(encodingLabel_);
}

void Form1::ConnectCommands() {
    connect(Action("mnurun"), &QAction::triggered, this, [this] { Run(); });
    connect(Action("mnusyntexcheck"), &QAction::triggered, this, &Form1::SyntaxCheck);
    connect(toolbar_, &Toolbar::RunClicked, this, [this] { Run(); });
    connect(toolbar_, &Toolbar::SyntaxClicked, this, &Form1::SyntaxCheck);
    connect(Action("mnuabout"), &QAction::triggered, this, [this] { AboutCommand(engine_.boxes); });
    runActions_ = {Action("mnurun"), Action("mnusyntexcheck"), toolbar_->Button("run"),
                   toolbar_->Button("syntax")};
}

void Form1::GroupDocumentActions() {
    documentActions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    QList<QAction*> actions = actions_.values();
    actions << toolbar_->actions() << insertWiring_->EditCommandAction();
    for (QAction* action : std::as_const(actions)) {
        if (action->objectName() != "mnuabout") documentActions_->addAction(action);
    }
}

void Form1::Guarded(const std::function<bool()>& command) {
    if (engine_.run.running || engine_.run.waiting) return;
    bool started = false;
    {
        // Also over the boxes asked before the run itself starts.
        const ScopedFlag commandGoing(commandGoing_);
        RunStateChanged();
        started = command();
    }
    RunStateChanged();
    if (started) ShowFailingLine();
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

bool Form1::Idle() const {
    return !commandGoing_ && !engine_.run.running && !engine_.run.waiting;
}

void Form1::RunStateChanged() {
    const bool idle = Idle();
    for (QAction* action : runActions_) action->setEnabled(idle);
    if (debug_) debug_->UpdateActions();
}

void Form1::ShowFailingLine() {
    // Check mode still on with "FAIL" after a run or check: a check rejected a line, and its
    // CHECK FAILED message has been closed.
    if (engine_.run.checkMode && engine_.run.failStatus == kFail) {
        text1_->GoToLine(engine_.run.lineNumber);
    }
}

void Form1::Run() {
    Run(debug_->WholeScript());
}

void Form1::Run(const RunRequest& request) {
    // The text is taken once: edits made while a command waits do not change this run.
    Guarded([this, request] { return RunCommand(engine_, EditorText(), request); });
}

void Form1::SyntaxCheck() {
    Guarded([this] {
        SyntaxCheckCommand(engine_, EditorText());
        return true;
    });
}

void Form1::CentreOnScreen() {
    resize(specifiedSize_);
    corvelle::CentreOnScreen(*this);
}

void Form1::PlaceAsLastTime() {
    const WindowGeometry last = RememberedMainWindowGeometry();
    const QRect frame =
        RestoredFrame(last, QGuiApplication::screens(), QGuiApplication::primaryScreen());
    if (!frame.isValid()) {
        CentreOnScreen();
        return;
    }
    setGeometry(frame);
    if (last.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void Form1::SetStatusText(const std::string& text) {
    statusText_ = text;
    statusIsCurrentLine_ = false;
    ScheduleStatus();
}

void Form1::SetEncodingText(const std::string& text) {
    encodingLabel_->setText(ToQString(text));
}

void Form1::ShowCurrentLine() {
    // Read when the label is updated, not copied for every line.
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
    // The arrow goes where the run is whenever the window shows it, never once per line.
    if (debug_) debug_->FollowRunLine();
}

void Form1::SetBusyPointer(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

std::string Form1::EditorText() {
    return EditorBytes(*text1_);
}

void Form1::SetEditorText(const std::string& bytes) {
    SetEditorBytes(*text1_, bytes);
}

void Form1::RequestClose() {
    close();
}

std::string Form1::DocumentFolder() {
    if (document_.documentPath.empty()) return {};
    return FolderOfScript(document_.documentPath);
}

std::string Form1::PrintJobName() const {
    // Queues list jobs by name: the script's file name, as the caption names an untitled one.
    if (document_.documentPath.empty()) return "Untitled.qvx";
    return FromQString(QFileInfo(ToQString(document_.documentPath)).fileName());
}

void Form1::closeEvent(QCloseEvent* event) {
    // While a text loads, a save asked for on closing would write only part of it.
    if (documentActions_->isEnabled() && Files().Close()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace corvelle
