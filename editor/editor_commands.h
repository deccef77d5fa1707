#pragma once
#include <QList>
#include <functional>

class QAction;
class QWidget;

namespace corvelle {

class CodeEditor;
class FindBar;
class MessageBoxes;

// The editor's own commands: Find (Ctrl+F), Find Next (F3), Find Previous (Shift+F3), Replace
// (Ctrl+H) and Go to Line (Ctrl+G). They are actions of the main window, for their shortcuts,
// and entries of the editor's context menu. Find and Replace work in the window's find bar.
class EditorCommands {
public:
    EditorCommands(QWidget& window, CodeEditor& editor, FindBar& findBar, MessageBoxes& boxes);
    EditorCommands(const EditorCommands&) = delete;
    EditorCommands& operator=(const EditorCommands&) = delete;

    // actFind, actFindNext, actFindPrevious, actReplace, actGoToLine.
    const QList<QAction*>& Actions() const { return actions_; }
    FindBar& Find() { return find_; }
    // Asks for a line number and moves the caret there.
    void GoToLine();

private:
    QAction* Add(const char* name, const char* caption, const char* shortcut,
                 std::function<void()> command);

    QWidget& window_;
    CodeEditor& editor_;
    MessageBoxes& boxes_;
    FindBar& find_;
    QList<QAction*> actions_;
};

}  // namespace corvelle
