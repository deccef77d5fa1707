#include "editor/widget_document_view.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "editor/editor_text.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

constexpr qint64 kSizeShownEveryMs = 50;

}  // namespace

WidgetDocumentView::WidgetDocumentView(QWidget& window, QPlainTextEdit& editor,
                                       StatusSetter setStatus, StatusSetter setEncoding)
    : window_(window),
      editor_(editor),
      setStatus_(std::move(setStatus)),
      setEncoding_(std::move(setEncoding)) {}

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
    const QString widgetText = EditorBytesToWidgetText(text);
    if (EndIsBelowTheScreen()) {
        // Nothing on screen changes, yet the layout asks for the whole text box to be painted
        // again: a long load would spend its event passes painting the same lines. Only the
        // scroll bars learn of the new size, a few times a second, as painting them is most of
        // what is left.
        {
            const QSignalBlocker quiet(document.documentLayout());
            end.insertText(widgetText);
        }
        sizeBehind_ = true;
        if (!sizeShown_.isValid() || sizeShown_.hasExpired(kSizeShownEveryMs)) ShowSize();
    } else {
        end.insertText(widgetText);
        sizeBehind_ = false;  // the layout has told the scroll bars itself
    }
    document.setUndoRedoEnabled(undo);
    if (editor_.textCursor().position() != position || editor_.textCursor().anchor() != anchor) {
        QTextCursor restored(&document);
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        editor_.setTextCursor(restored);
    }
}

void WidgetDocumentView::EndAppending() {
    if (sizeBehind_) ShowSize();
}

void WidgetDocumentView::ShowSize() {
    QAbstractTextDocumentLayout& layout = *editor_.document()->documentLayout();
    emit layout.documentSizeChanged(layout.documentSize());
    sizeBehind_ = false;
    sizeShown_.start();
}

bool WidgetDocumentView::EndIsBelowTheScreen() const {
    if (!editor_.isVisible()) return false;
    // The scroll bar counts lines, and every block holds at least one: a block whose number
    // lies past the last line on screen starts below it. The height guards against a page
    // step not yet brought up to date with the text box.
    const QScrollBar& bar = *editor_.verticalScrollBar();
    const int onScreen =
        std::max(bar.pageStep(),
                 editor_.viewport()->height() / std::max(1, editor_.fontMetrics().lineSpacing()));
    return editor_.document()->blockCount() - 1 > bar.value() + onScreen + 1;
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

void WidgetDocumentView::SetEncodingText(const std::string& text) {
    if (setEncoding_) setEncoding_(text);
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
