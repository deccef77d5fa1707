#pragma once
#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;

namespace corvelle {

class CodeEditor;

// The Edit menu, between File and Tools: the editor's own editing (Undo to Select All), then
// the find commands, Go to Line and Edit Command, each showing its shortcut. The editing
// items show the keys the editor already answers; they are not bound a second time, so that
// Delete still deletes the character after the caret. Select All shows no key: Ctrl+A is Save
// As here. Shift+F10 opens the editor's context menu, as the Menu key does. Returns the new
// actions by object name.
QHash<QString, QAction*> BuildEditMenu(QMainWindow& window, CodeEditor& editor,
                                       const QList<QAction*>& findActions, QAction* editCommand);

}  // namespace corvelle
