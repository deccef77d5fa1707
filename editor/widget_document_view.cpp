/*
 * Carries out what a document asks of its view on the real widgets: text goes to the editor, the
 * caption to the window, and status and encoding texts to callbacks. The window and editor are
 * held by reference and must outlive this object.
 */
#include "editor/widget_document_view.h"

#include <QActionGroup>
#include <QCoreApplication>

#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"

namespace corvelle {

WidgetDocumentView::WidgetDocumentView(QWidget& window, CodeEditor& editor,
                                       QActionGroup* documentActions, StatusSetter setStatus,
                                       StatusSetter setEncoding)
    : window_(window),
      editor_(editor),
      documentActions_(documentActions),
      setStatus_(std::move(setStatus)),
      setEncoding_(std::move(setEncoding)) {}

std::string WidgetDocumentView::EditorText() {
    return EditorBytes(editor_);
}

void WidgetDocumentView::SetEditorText(const std::string& text) {
    // Text equal to the editor's is not set again.
    if (WidgetText(editor_) == text) return;
    SetEditorBytes(editor_, text);
}

void WidgetDocumentView::AppendEditorText(const std::string& text) {
    editor_.AppendText(text);
}

// The end of loading makes the editor writable whatever it was before. The action group is
// optional.
void WidgetDocumentView::SetLoading(bool loading) {
    editor_.setReadOnly(loading);
    if (documentActions_ != nullptr) documentActions_->setEnabled(!loading);
}

void WidgetDocumentView::SetCaption(const std::string& caption) {
    SetExactTitle(window_, ToQString(caption));
}

void WidgetDocumentView::SetStatusText(const std::string& text) {
    // The callback may be empty; the text is then dropped.
    if (setStatus_) setStatus_(text);
}

void WidgetDocumentView::SetEncodingText(const std::string& text) {
    if (setEncoding_) setEncoding_(text);
}

void WidgetDocumentView::SetBusyPointer(bool busy) {
    // The text box sets a pointer of its own, so it is told too.
    if (busy) {
        window_.setCursor(Qt::WaitCursor);
    } else {
        window_.unsetCursor();
    }
    Sci(editor_, QsciScintillaBase::SCI_SETCURSOR,
        busy ? QsciScintillaBase::SC_CURSORWAIT : QsciScintillaBase::SC_CURSORNORMAL);
}

// User input is handled here as well, so other handlers can run before this returns and callers
// must expect changed state.
void WidgetDocumentView::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace corvelle
