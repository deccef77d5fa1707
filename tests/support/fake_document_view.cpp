/*
 * Keeps the texts and flags it is given in plain members and logs them as lines a test can
 * compare. A change of the editor text is stored and logged first and reported through Changed
 * last, so onTextChanged sees the new text; setting an equal text does neither.
 */
#include "tests/support/fake_document_view.h"

#include <new>

namespace corvelle::testing {

void FakeDocumentView::SetEditorText(const std::string& text) {
    if (text == editorText) return;
    editorText = text;
    if (logTextChanges) log_.Add("form1.text " + Quote(text));
    Changed();
}
void FakeDocumentView::AppendEditorText(const std::string& text) {
    if (text.empty()) return;
    // Thrown before editorText is touched, so parts appended earlier stay and nothing is logged.
    if (outOfMemory) throw std::bad_alloc();
    editorText += text;
    if (logTextChanges) log_.Add("form1.append " + Quote(text));
    Changed();
}
void FakeDocumentView::SetLoading(bool on) {
    loading = on;
    log_.Add(on ? "form1.loading on" : "form1.loading off");
}
void FakeDocumentView::SetCaption(const std::string& text) {
    caption = text;
    log_.Add("form1.caption " + Quote(text));
}
void FakeDocumentView::SetStatusText(const std::string& text) {
    statusText = text;
    log_.Add("form1.status " + Quote(text));
}
void FakeDocumentView::SetBusyPointer(bool b) {
    busy = b;
    log_.Add(b ? "form1.pointer busy" : "form1.pointer default");
}
void FakeDocumentView::ProcessPendingEvents() {
    log_.Add("form1.events");
    if (pendingEvents) pendingEvents();
}
void FakeDocumentView::Changed() {
    if (onTextChanged) onTextChanged();
}

}  // namespace corvelle::testing
