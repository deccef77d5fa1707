#pragma once
#include <cstddef>
#include <string>

#include "editor/insert_target.h"

class QsciScintilla;
class QStatusBar;
class QWidget;

namespace corvelle {

// Keyboard input into the editor as one undo step: the text replaces the selection, lineBreak
// adds the Enter key, and the End key follows. A read-only editor takes no keys.
void TypeIntoEditor(QsciScintilla& editor, const std::string& text, bool lineBreak);
// The script line the caret is on, as UTF-8 (a lone LF in it kept).
std::string CaretLine(const QsciScintilla& editor);

// InsertTarget over the main window's widgets.
class WidgetInsertTarget : public InsertTarget {
public:
    WidgetInsertTarget(QWidget& window, QsciScintilla& editor, QStatusBar& statusBar);
    void TypeCommand(const std::string& text, bool lineBreak) override;
    std::string CurrentLine() override;
    bool ReplaceLineEnd(std::size_t from, const std::string& text) override;
    void SetWindowEnabled(bool enabled) override;
    void ShowStatusMessage(const std::string& text) override;

private:
    QWidget& window_;
    QsciScintilla& editor_;
    QStatusBar& statusBar_;
    // The line CurrentLine read, followed through edits above it by an invisible marker, and
    // its text then.
    int readLine_ = -1;
    std::string readText_;
};

}  // namespace corvelle
