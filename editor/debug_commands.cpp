#include "editor/debug_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/form1.h"
#include "editor/problems_window.h"
#include "engine/wait_commands.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

QWidget* TopLevelWidgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) return widget;
    }
    return nullptr;
}

}  // namespace

DebugCommands::DebugCommands(Form1& form, CodeEditor& editor, EngineContext& ctx)
    : form_(form), editor_(editor), ctx_(ctx), debugger_(*this), menu_(new QMenu("&Debug", &form)) {
    menu_->setObjectName("mnudebug");
    menu_->menuAction()->setObjectName("mnudebug");
    BuildMenu();
    connect(&editor_, &CodeEditor::MarkerMarginClicked, this, &DebugCommands::ToggleBreakpoint);
    editor_.installEventFilter(this);
    UpdateActions();
}

DebugCommands::~DebugCommands() = default;

QAction* DebugCommands::AddItem(const char* name, const char* caption, const QKeySequence& key) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // The menu is the main window's: its keys work wherever the keyboard is in that window.
    form_.addAction(action);
    actions_.insert(name, action);
    return action;
}

void DebugCommands::BuildMenu() {
    // F5 is Run while no run goes on and Continue while one is paused: the two are never of use
    // at once, so their shared key is never ambiguous. The keys that steer a run work in the
    // run's windows too, which may have the keyboard when it pauses.
    QAction* const continueItem = AddItem("mnucontinue", "&Continue", QKeySequence(Qt::Key_F5));
    continueItem->setShortcutContext(Qt::ApplicationShortcut);
    connect(continueItem, &QAction::triggered, this, [this] { debugger_.Continue(); });
    QAction* const step = AddItem("mnustep", "&Step", QKeySequence(Qt::Key_F10));
    step->setShortcutContext(Qt::ApplicationShortcut);
    connect(step, &QAction::triggered, this, [this] {
        if (debugger_.Paused()) return debugger_.Step();
        if (QApplication::activeWindow() != &form_) return;
        // With no run going on, a step starts one that pauses before its first line.
        RunRequest request = Request();
        request.plan.pauseFrom = 1;
        Start(request);
    });
    QAction* const stop = AddItem("mnustop", "S&top", QKeySequence(Qt::SHIFT | Qt::Key_F5));
    stop->setShortcutContext(Qt::ApplicationShortcut);
    connect(stop, &QAction::triggered, this, &DebugCommands::Stop);
    menu_->addSeparator();
    connect(AddItem("mnuruntocursor", "Run to C&ursor", QKeySequence(Qt::CTRL | Qt::Key_F10)),
            &QAction::triggered, this, [this] {
                RunRequest request = Request();
                request.plan.pauseFrom = editor_.CaretScriptLine();
                Start(request);
            });
    connect(AddItem("mnurunfromcaret", "Run &from Caret",
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10)),
            &QAction::triggered, this, [this] {
                RunRequest request = Request();
                request.plan.firstLine = editor_.CaretScriptLine();
                request.forgetAnswer = true;
                Start(request);
            });
    connect(AddItem("mnurunselection", "Run S&election", {}), &QAction::triggered, this,
            &DebugCommands::RunSelection);
    menu_->addSeparator();
    connect(AddItem("mnubreakpoint", "Toggle &Breakpoint", QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, [this] { ToggleBreakpoint(editor_.CaretScriptLine()); });
    connect(AddItem("mnuclearbreakpoints", "Clear &All Breakpoints", {}), &QAction::triggered, this,
            [this] {
                editor_.ClearLineMarkers(CodeEditor::LineMarker::Breakpoint);
                debugger_.SetBreakpoints({});
            });
    menu_->addSeparator();
    connect(AddItem("mnuproblems", "&Problems", {}), &QAction::triggered, this,
            [this] { Problems().ShowRows(); });
}

ProblemsWindow& DebugCommands::Problems() {
    if (!problems_) {
        problems_ = std::make_unique<ProblemsWindow>(&form_);
        connect(problems_.get(), &ProblemsWindow::LineChosen, this, &DebugCommands::GoToLine);
    }
    return *problems_;
}

bool DebugCommands::Available() const {
    return ctx_.startupArgument.empty() && !ctx_.run.playOnly;
}

RunRequest DebugCommands::Request() {
    // Taken afresh: edits since the last toggle have moved breakpoints with their lines.
    debugger_.SetBreakpoints(editor_.LineMarkers(CodeEditor::LineMarker::Breakpoint));
    RunRequest request;
    if (Available()) request.plan.debugger = &debugger_;
    return request;
}

RunRequest DebugCommands::WholeScript() {
    return Request();
}

void DebugCommands::Start(const RunRequest& request) {
    if (!Available()) return;
    form_.Run(request);
}

void DebugCommands::Stop() {
    // As Escape in the run's windows: the run ends with the abort clean-up.
    if (ctx_.run.running && !ctx_.run.checkMode) OnKeyPress(ctx_, kEscapeCode);
}

void DebugCommands::RunSelection() {
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor_.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    RunRequest request = Request();
    if (lineFrom < 0) {
        // No selection: the caret's line.
        request.plan.firstLine = request.plan.lastLine = editor_.CaretScriptLine();
    } else {
        // A selection that ends at the start of a line does not take that line.
        if (indexTo == 0 && lineTo > lineFrom) --lineTo;
        request.plan.firstLine = ScriptLineOfWidgetLine(editor_, lineFrom);
        request.plan.lastLine = ScriptLineOfWidgetLine(editor_, lineTo);
    }
    Start(request);
}

void DebugCommands::ToggleBreakpoint(std::int64_t scriptLine) {
    if (!Available()) return;
    const bool shown = !editor_.HasLineMarker(CodeEditor::LineMarker::Breakpoint, scriptLine);
    editor_.SetLineMarker(CodeEditor::LineMarker::Breakpoint, scriptLine, shown);
    debugger_.SetBreakpoints(editor_.LineMarkers(CodeEditor::LineMarker::Breakpoint));
}

// The commands themselves do nothing in a protected run; here only the run's state counts, as
// the argument a script to edit was started with is forgotten only once it is loaded.
void DebugCommands::UpdateActions() {
    const bool idle = form_.Idle();
    const bool paused = debugger_.Paused();
    const bool running = ctx_.run.running && !ctx_.run.checkMode;
    actions_["mnucontinue"]->setEnabled(paused);
    actions_["mnustep"]->setEnabled(paused || idle);
    actions_["mnustop"]->setEnabled(running);
    for (const char* name : {"mnuruntocursor", "mnurunfromcaret", "mnurunselection"}) {
        actions_[name]->setEnabled(idle);
    }
}

void DebugCommands::MoveArrow(std::int64_t line) {
    if (line == arrowLine_) return;
    if (arrowLine_ != 0)
        editor_.SetLineMarker(CodeEditor::LineMarker::CurrentLine, arrowLine_, false);
    arrowLine_ = line;
    if (line != 0) editor_.SetLineMarker(CodeEditor::LineMarker::CurrentLine, line, true);
}

void DebugCommands::FollowRunLine() {
    if (debugger_.Running() && !debugger_.Paused()) MoveArrow(ctx_.run.lineNumber);
}

void DebugCommands::RunStarted() {
    arrowLine_ = 0;
    if (problems_) problems_->Model()->Clear();
    UpdateActions();
}

void DebugCommands::RunEnded() {
    // A run that never let the window show itself never had an arrow.
    if (arrowLine_ != 0) editor_.ClearLineMarkers(CodeEditor::LineMarker::CurrentLine);
    arrowLine_ = 0;
    UpdateActions();
    if (problems_ && problems_->Model()->Count() > 0) problems_->ShowRows();
}

void DebugCommands::Paused(std::int64_t line) {
    MoveArrow(line);
    editor_.SetLineMarker(CodeEditor::LineMarker::PausedLine, line, true);
    editor_.ensureLineVisible(WidgetLineOfScriptLine(editor_, line));
    // No line may change under the arrow.
    wasReadOnly_ = editor_.isReadOnly();
    editor_.setReadOnly(true);
    form_.SetStatusText("Paused at line " + std::to_string(line));
    QWidget* active = QApplication::activeWindow();
    activeBeforePause_ = active != &form_ ? active : nullptr;
    ShowEditorOnceRunWindowsAreUp();
    UpdateActions();
}

// A window the run has just shown is put up, and given the keyboard, by the window manager in
// its own time; an earlier request to bring the editor in front would be undone by it. So the
// editor comes in front once each such window is on the screen (or hidden again), and at the
// latest after a second.
void DebugCommands::ShowEditorOnceRunWindowsAreUp() {
    awaitedWindows_.clear();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window == form_.windowHandle() || !window->isVisible() || window->isExposed() ||
            window->windowStates().testFlag(Qt::WindowMinimized)) {
            continue;
        }
        window->installEventFilter(this);
        awaitedWindows_.push_back(window);
    }
    if (awaitedWindows_.empty()) return ShowEditorInFront();
    const int pause = ++pauseCount_;
    QTimer::singleShot(1000, this, [this, pause] {
        if (pause == pauseCount_ && !awaitedWindows_.empty()) ShowEditorInFront();
    });
}

void DebugCommands::StopAwaitingWindows() {
    for (const QPointer<QWindow>& window : awaitedWindows_) {
        if (window) window->removeEventFilter(this);
    }
    awaitedWindows_.clear();
}

void DebugCommands::ShowEditorInFront() {
    StopAwaitingWindows();
    if (!debugger_.Paused()) return;
    // The run's window that the window manager gave the keyboard to gets it back on Continue.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != &form_) activeBeforePause_ = active;
    form_.ShowInFront();
    editor_.setFocus();
}

void DebugCommands::Resumed() {
    ++pauseCount_;
    StopAwaitingWindows();
    editor_.ClearLineMarkers(CodeEditor::LineMarker::PausedLine);
    editor_.setReadOnly(wasReadOnly_);
    UpdateActions();
    // Continued, the show is in front again, its keys and clicks going where they did; a step
    // pauses again at once, so the editor stays in front.
    if (activeBeforePause_ && activeBeforePause_->isVisible() && !debugger_.Stepping() &&
        ctx_.run.failStatus != kFail) {
        activeBeforePause_->raise();
        activeBeforePause_->activateWindow();
    }
    activeBeforePause_ = nullptr;
}

void DebugCommands::ProblemReported(std::int64_t line, const std::string& text) {
    Problems().Model()->Add(line, ToQString(text));
}

void DebugCommands::GoToLine(std::int64_t line) {
    form_.ShowInFront();
    editor_.GoToLine(line);
}

bool DebugCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose || event->type() == QEvent::Hide) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window != nullptr && (event->type() == QEvent::Hide || window->isExposed()) &&
            awaitedWindows_.removeOne(window)) {
            window->removeEventFilter(this);
            // The window manager was about to give it the keyboard: Continue does.
            if (event->type() == QEvent::Expose && !activeBeforePause_) {
                activeBeforePause_ = TopLevelWidgetOf(window);
            }
            if (awaitedWindows_.empty()) ShowEditorInFront();
        }
        return false;
    }
    // Escape interrupts a paused run from the editor too, where the keyboard is while paused.
    if (watched == &editor_ && event->type() == QEvent::KeyPress && debugger_.Paused() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Stop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace corvelle
