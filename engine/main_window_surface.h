#pragma once
#include <memory>
#include <string>

namespace corvelle {

// What the engine needs of the main window.
class MainWindowSurface {
public:
    virtual ~MainWindowSurface() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    // The status shows the line being run or checked. currentLine is RunState::currentLine of the
    // run's context: a window that shows the status later (all but the last of a run's lines are
    // never seen) may read it then instead of copying it for every line.
    virtual void ShowCurrentLine(const std::string& currentLine) { SetStatusText(currentLine); }
    // The main window's own mouse pointer.
    virtual void SetBusyPointer(bool busy) = 0;
    // The editor text as UTF-8, lines joined by CR LF.
    virtual std::string EditorText() = 0;
    // The same for a run: shared, so that a window which keeps the bytes need not copy them, and
    // unchanged while the run holds it, whatever the editor does meanwhile.
    virtual std::shared_ptr<const std::string> ScriptText() {
        return std::make_shared<const std::string>(EditorText());
    }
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
