#pragma once
#include <functional>
#include <string>

#include "editor/document_view.h"
#include "tests/support/transcript.h"

namespace corvelle::testing {

// The main window as the file commands see it. Texts are logged in quotes; a change of the
// editor text calls onTextChanged, as the real text box's change signal would.
class FakeDocumentView : public DocumentView {
public:
    explicit FakeDocumentView(Transcript& log) : log_(log) {}
    std::string EditorText() override { return editorText; }
    void SetEditorText(const std::string& text) override;
    void AppendEditorText(const std::string& text) override;
    void SetLoading(bool loading) override;
    void SetCaption(const std::string& caption) override;
    void SetStatusText(const std::string& text) override;
    // Kept, not logged: it changes with every open and save.
    void SetEncodingText(const std::string& text) override { encodingText = text; }
    void SetBusyPointer(bool busy) override;
    void ProcessPendingEvents() override;

    std::string editorText;
    std::string caption = "Corvelle - [Untitled.qvx]";
    std::string statusText;
    std::string encodingText;
    bool loading = false;
    bool busy = false;
    bool logTextChanges = true;
    // AppendEditorText throws std::bad_alloc, as a load that runs out of memory would.
    bool outOfMemory = false;
    std::function<void()> onTextChanged;
    // Runs inside each ProcessPendingEvents: the events a test lets arrive during a load.
    std::function<void()> pendingEvents;

private:
    void Changed();
    Transcript& log_;
};

}  // namespace corvelle::testing
