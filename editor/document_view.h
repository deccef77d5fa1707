#pragma once
#include <string>

namespace corvelle {

// What the file commands need of the main window. Texts are UTF-8; the editor
// text has its lines joined by CR LF. The names match MainWindowSurface, so one window class
// can serve both.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual std::string EditorText() = 0;
    // Replaces the editor text; the old text cannot be brought back by undo. Setting the text it
    // already has is no change and raises no change notification.
    virtual void SetEditorText(const std::string& text) = 0;
    // Adds text at the end, not undoably: a long load arrives in pieces.
    virtual void AppendEditorText(const std::string& text) = 0;
    // While a text loads, the editor takes no typing and the window's document commands are
    // out of use, so that none of them can act on a text that is not all there.
    virtual void SetLoading(bool loading) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The document's encoding, shown beside the status text.
    virtual void SetEncodingText(const std::string& text) = 0;
    // The window's hourglass pointer.
    virtual void SetBusyPointer(bool busy) = 0;
    // Lets pending window events be processed; returns at once when there are none.
    virtual void ProcessPendingEvents() = 0;
};

}  // namespace corvelle
