#include "editor/widget_insert_target.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "editor/editor_text.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Long enough to be read, short enough not to hide the document status for long.
constexpr int kMessageMs = 6000;

}  // namespace

void TypeIntoEditor(QPlainTextEdit& editor, const std::string& text, bool lineBreak) {
    editor.setFocus(Qt::OtherFocusReason);
    if (editor.isReadOnly()) return;
    QTextCursor cursor = editor.textCursor();
    if (!text.empty() || lineBreak) {
        cursor.beginEditBlock();
        cursor.insertText(EditorBytesToWidgetText(text));
        if (lineBreak) cursor.insertBlock();
        cursor.endEditBlock();
    }
    // What the End key does in the text box.
    cursor.movePosition(QTextCursor::EndOfLine);
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
}

std::string CaretLine(const QPlainTextEdit& editor) {
    return WidgetRawTextToEditorBytes(editor.textCursor().block().text());
}

void ReplaceBlockEnd(QPlainTextEdit& editor, const QTextBlock& block, std::size_t from,
                     const std::string& text) {
    if (editor.isReadOnly()) return;
    // from counts bytes of the line's UTF-8, which the characters before it take.
    const std::string line = WidgetRawTextToEditorBytes(block.text());
    const qsizetype characters = ToQString(std::string_view(line).substr(0, from)).size();
    const int end = block.position() + block.length() - 1;
    const int start =
        block.position() + static_cast<int>(std::min<qsizetype>(
                               characters, static_cast<qsizetype>(block.length() - 1)));
    QTextCursor cursor(editor.document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(EditorBytesToWidgetText(text));
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
}

WidgetInsertTarget::WidgetInsertTarget(QWidget& window, QPlainTextEdit& editor,
                                       QStatusBar& statusBar)
    : window_(window), editor_(editor), statusBar_(statusBar) {}

void WidgetInsertTarget::TypeCommand(const std::string& text, bool lineBreak) {
    TypeIntoEditor(editor_, text, lineBreak);
}

std::string WidgetInsertTarget::CurrentLine() {
    readLine_ = QTextCursor(editor_.textCursor().block());
    readText_ = CaretLine(editor_);
    return readText_;
}

bool WidgetInsertTarget::ReplaceLineEnd(std::size_t from, const std::string& text) {
    if (readLine_.isNull()) return false;
    const QTextBlock block = readLine_.block();
    if (!block.isValid() || readLine_.positionInBlock() != 0 ||
        WidgetRawTextToEditorBytes(block.text()) != readText_) {
        return false;
    }
    ReplaceBlockEnd(editor_, block, from, text);
    return true;
}

void WidgetInsertTarget::SetWindowEnabled(bool enabled) {
    window_.setEnabled(enabled);
}

void WidgetInsertTarget::ShowStatusMessage(const std::string& text) {
    statusBar_.showMessage(ToQString(text), kMessageMs);
}

}  // namespace corvelle
