#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

#include "editor/run_commands.h"
#include "engine/run_debugger.h"

class QAction;
class QMenu;
class QWidget;
class QWindow;

namespace corvelle {

class CodeEditor;
class Form1;
class ProblemsWindow;

// The Debug menu: breakpoints on the editor's lines (F9, or a click in the margin left of the
// line numbers), pausing and stepping a run, running part of the script, and the Problems
// window with the failures of the last run. Breakpoints live in the editor for as long as the
// document is open; they are not saved.
class DebugCommands : public QObject, public DebuggerView {
    Q_OBJECT
public:
    DebugCommands(Form1& form, CodeEditor& editor, EngineContext& ctx);
    ~DebugCommands() override;

    // The "Debug" menu, to go into the menu bar.
    QMenu* Menu() const { return menu_; }
    // Its items by object name.
    const QHash<QString, QAction*>& Actions() const { return actions_; }
    RunDebugger& Debugger() { return debugger_; }
    ProblemsWindow& Problems();

    // F5's run of the whole text, with the breakpoints as they stand.
    RunRequest WholeScript();
    void ToggleBreakpoint(std::int64_t scriptLine);
    // The window shows its status: the arrow goes to the line the run is at.
    void FollowRunLine();
    // Which items are of use now.
    void UpdateActions();

    // DebuggerView
    void RunStarted() override;
    void RunEnded() override;
    void Paused(std::int64_t line) override;
    void Resumed() override;
    void ProblemReported(std::int64_t line, const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddItem(const char* name, const char* caption, const QKeySequence& key);
    void BuildMenu();
    // False in a protected run, where the debugger has no part.
    bool Available() const;
    RunRequest Request();
    void Start(const RunRequest& request);
    void Stop();
    void RunSelection();
    void MoveArrow(std::int64_t line);
    void GoToLine(std::int64_t line);
    void ShowEditorOnceRunWindowsAreUp();
    void ShowEditorInFront();
    void StopAwaitingWindows();

    Form1& form_;
    CodeEditor& editor_;
    EngineContext& ctx_;
    RunDebugger debugger_;
    QMenu* menu_;
    QHash<QString, QAction*> actions_;
    std::unique_ptr<ProblemsWindow> problems_;
    std::int64_t arrowLine_ = 0;  // 0: no arrow
    bool wasReadOnly_ = false;
    // The run's window that had the keyboard when the run paused: it gets it back.
    QPointer<QWidget> activeBeforePause_;
    // The run's windows not yet on the screen when the run paused.
    QList<QPointer<QWindow>> awaitedWindows_;
    int pauseCount_ = 0;
};

}  // namespace corvelle
