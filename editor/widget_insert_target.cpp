/*
 * Types text into a Scintilla editor as the keyboard would, and rewrites the end of a script line
 * read earlier. CurrentLine reads the caret's line, marks it and keeps a copy of its bytes;
 * ReplaceLineEnd needs that call first and edits nothing unless the marker still leads to a line
 * with the same bytes. Offsets count bytes of the widget's text, not characters.
 */
#include "editor/widget_insert_target.h"

#include <Qsci/qsciscintilla.h>

#include <QStatusBar>
#include <algorithm>

#include "editor/editor_text.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Long enough to be read, short enough not to hide the document status for long.
constexpr int kMessageMs = 6000;
// The last marker Scintilla leaves to applications; no margin shows it.
constexpr int kReadLineMarker = 24;

int CaretWidgetLine(const QsciScintilla& editor) {
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    return line;
}

std::string SpanBytes(const QsciScintilla& editor, const ScriptLineSpan& span) {
    return std::string(WidgetText(editor).substr(static_cast<std::size_t>(span.start),
                                                 static_cast<std::size_t>(span.end - span.start)));
}

}  // namespace

void TypeIntoEditor(QsciScintilla& editor, const std::string& text, bool lineBreak) {
    editor.setFocus(Qt::OtherFocusReason);
    if (editor.isReadOnly()) return;
    // With neither text nor line break there is no undo step and the selection is not deleted; the
    // caret still goes to the line's end.
    if (!text.empty() || lineBreak) {
        std::string typed = text;
        if (lineBreak) typed += "\r\n";
        editor.beginUndoAction();
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, std::uintptr_t{0}, typed.c_str());
        editor.endUndoAction();
    }
    // What the End key does in the text box.
    Sci(editor, QsciScintillaBase::SCI_LINEEND);
    Sci(editor, QsciScintillaBase::SCI_SCROLLCARET);
}

std::string CaretLine(const QsciScintilla& editor) {
    return SpanBytes(editor, ScriptLineAround(editor, CaretWidgetLine(editor)));
}

WidgetInsertTarget::WidgetInsertTarget(QWidget& window, QsciScintilla& editor,
                                       QStatusBar& statusBar)
    : window_(window), editor_(editor), statusBar_(statusBar) {
    // Invisible matters: Scintilla tints the whole line's background for a visible marker that no
    // margin shows.
    editor_.markerDefine(QsciScintilla::Invisible, kReadLineMarker);
}

void WidgetInsertTarget::TypeCommand(const std::string& text, bool lineBreak) {
    TypeIntoEditor(editor_, text, lineBreak);
}

std::string WidgetInsertTarget::CurrentLine() {
    if (readLine_ >= 0) Sci(editor_, QsciScintillaBase::SCI_MARKERDELETEHANDLE, readLine_);
    const ScriptLineSpan span = ScriptLineAround(editor_, CaretWidgetLine(editor_));
    readLine_ = editor_.markerAdd(span.firstLine, kReadLineMarker);
    readText_ = SpanBytes(editor_, span);
    return readText_;
}

bool WidgetInsertTarget::ReplaceLineEnd(std::size_t from, const std::string& text) {
    if (readLine_ < 0 || editor_.isReadOnly()) return false;
    const int line = editor_.markerLine(readLine_);
    if (line < 0) return false;
    const ScriptLineSpan span = ScriptLineAround(editor_, line);
    // Joining or deleting lines can leave the marker on a different line, so both checks must
    // hold. readText_ is not updated after a replacement: once the line has changed, CurrentLine
    // must run again before the next one.
    if (span.firstLine != line || SpanBytes(editor_, span) != readText_) return false;
    // from counts bytes of the line, as the widget does.
    const int start = span.start + static_cast<int>(std::min<std::size_t>(
                                       from, static_cast<std::size_t>(span.end - span.start)));
    // For a 10-byte line at position 100, from 5 selects 105 to 110, while from 50 is cut to 110
    // and the text is added at the end.
    editor_.beginUndoAction();
    Sci(editor_, QsciScintillaBase::SCI_SETSEL, start, span.end);
    editor_.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, std::uintptr_t{0}, text.c_str());
    editor_.endUndoAction();
    return true;
}

void WidgetInsertTarget::SetWindowEnabled(bool enabled) {
    window_.setEnabled(enabled);
}

void WidgetInsertTarget::ShowStatusMessage(const std::string& text) {
    statusBar_.showMessage(ToQString(text), kMessageMs);
}

}  // namespace corvelle
