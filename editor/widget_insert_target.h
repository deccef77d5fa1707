#pragma once
#include <QTextCursor>
#include <cstddef>
#include <string>

#include "editor/insert_target.h"

class QPlainTextEdit;
class QStatusBar;
class QTextBlock;
class QWidget;

namespace corvelle {

// Keyboard input into the editor as one undo step: the text replaces the selection, lineBreak
// adds the Enter key, and the End key follows. A read-only editor takes no keys.
void TypeIntoEditor(QPlainTextEdit& editor, const std::string& text, bool lineBreak);
// The caret's line as UTF-8.
std::string CaretLine(const QPlainTextEdit& editor);
// Replaces the line of block from byte offset from to its end, as one undo step, and puts the
// caret after the new text.
void ReplaceBlockEnd(QPlainTextEdit& editor, const QTextBlock& block, std::size_t from,
                     const std::string& text);

// InsertTarget over the main window's widgets.
class WidgetInsertTarget : public InsertTarget {
public:
    WidgetInsertTarget(QWidget& window, QPlainTextEdit& editor, QStatusBar& statusBar);
    void TypeCommand(const std::string& text, bool lineBreak) override;
    std::string CurrentLine() override;
    bool ReplaceLineEnd(std::size_t from, const std::string& text) override;
    void SetWindowEnabled(bool enabled) override;
    void ShowStatusMessage(const std::string& text) override;

private:
    QWidget& window_;
    QPlainTextEdit& editor_;
    QStatusBar& statusBar_;
    // The line CurrentLine read, followed through edits above it, and its text then.
    QTextCursor readLine_;
    std::string readText_;
};

}  // namespace corvelle
