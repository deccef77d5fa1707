#pragma once
#include <string>

namespace corvelle {

// What the engine needs of the main window.
class MainWindowSurface {
public:
    virtual ~MainWindowSurface() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    // A line is being run or checked: the status shows RunState::currentLine. A window that
    // shows its status later (all but the last of a run's lines are never seen) reads it then.
    virtual void ShowCurrentLine() = 0;
    // The main window's own mouse pointer.
    virtual void SetBusyPointer(bool busy) = 0;
    // The editor text as UTF-8, lines joined by CR LF.
    virtual std::string EditorText() = 0;
    // Closes the main window as the user would (save prompt included). Returns only when the
    // program goes on running.
    virtual void RequestClose() = 0;
    // Folder against which relative paths of the running document resolve; empty: the working
    // directory.
    virtual std::string DocumentFolder() = 0;
    // RunState::running or RunState::waiting changed: the Run commands are of use only while
    // neither is set.
    virtual void RunStateChanged() = 0;
};

}  // namespace corvelle
