#pragma once

class QMainWindow;
class QMenu;

namespace corvelle {

class CodeEditor;

// Completion on the main window: the Tools item that turns it on and off (remembered in the
// user's settings), and the argument hint in the status bar.
void WireCompletion(QMainWindow& window, CodeEditor& editor, QMenu& tools);

}  // namespace corvelle
