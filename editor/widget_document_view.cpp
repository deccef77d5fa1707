#include "editor/widget_document_view.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/editor_text.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"

namespace corvelle {

WidgetDocumentView::WidgetDocumentView(QWidget& window, QPlainTextEdit& editor,
                                       StatusSetter setStatus)
    : window_(window), editor_(editor), setStatus_(std::move(setStatus)) {}

std::string WidgetDocumentView::EditorText() {
    return EditorBytes(editor_);
}

void WidgetDocumentView::SetEditorText(const std::string& text) {
    QTextDocument& document = *editor_.document();
    const QString widgetText = EditorBytesToWidgetText(text);
    // characterCount() is cheap and counts the final paragraph end: compare whole texts only
    // when the lengths agree. The raw text separates blocks with U+2029.
    if (document.characterCount() == widgetText.size() + 1) {
        QString raw = widgetText;
        raw.replace(QChar('\n'), QChar::ParagraphSeparator);
        if (document.toRawText() == raw) return;
    }
    editor_.setPlainText(widgetText);
}

void WidgetDocumentView::AppendEditorText(const std::string& text) {
    if (text.empty()) return;
    QTextDocument& document = *editor_.document();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // The text box's own cursor stays where it was, at the top after a load, as with a text
    // that is set at once; a cursor at the end would otherwise move along with the appended text.
    const int anchor = editor_.textCursor().anchor();
    const int position = editor_.textCursor().position();  // plain numbers: cursors move along
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertText(EditorBytesToWidgetText(text));
    document.setUndoRedoEnabled(undo);
    if (editor_.textCursor().position() != position || editor_.textCursor().anchor() != anchor) {
        QTextCursor restored(&document);
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        editor_.setTextCursor(restored);
    }
}

void WidgetDocumentView::SetEditorReadOnly(bool readOnly) {
    editor_.setReadOnly(readOnly);
}

void WidgetDocumentView::SetCaption(const std::string& caption) {
    SetExactTitle(window_, ToQString(caption));
}

void WidgetDocumentView::SetStatusText(const std::string& text) {
    if (setStatus_) setStatus_(text);
}

void WidgetDocumentView::SetBusyPointer(bool busy) {
    // The text box has a pointer of its own, so it takes the hourglass too.
    if (busy) {
        window_.setCursor(Qt::WaitCursor);
        editor_.viewport()->setCursor(Qt::WaitCursor);
    } else {
        window_.unsetCursor();
        editor_.viewport()->setCursor(Qt::IBeamCursor);
    }
}

void WidgetDocumentView::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace corvelle
