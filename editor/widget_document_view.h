#pragma once
#include <QElapsedTimer>
#include <functional>
#include <string>

#include "editor/document_view.h"

class QPlainTextEdit;
class QWidget;

namespace corvelle {

// DocumentView over real widgets: the window (caption, pointer) and its text box. The status
// text goes wherever the window shows it.
class WidgetDocumentView : public DocumentView {
public:
    using StatusSetter = std::function<void(const std::string&)>;
    WidgetDocumentView(QWidget& window, QPlainTextEdit& editor, StatusSetter setStatus,
                       StatusSetter setEncoding = {});

    std::string EditorText() override;
    void SetEditorText(const std::string& text) override;
    void AppendEditorText(const std::string& text) override;
    void EndAppending() override;
    void SetEditorReadOnly(bool readOnly) override;
    void SetCaption(const std::string& caption) override;
    void SetStatusText(const std::string& text) override;
    void SetEncodingText(const std::string& text) override;
    void SetBusyPointer(bool busy) override;
    void ProcessPendingEvents() override;

private:
    // The text's last line lies below the lines on screen, so text added after it is not seen.
    bool EndIsBelowTheScreen() const;
    // The scroll bars learn the size of the text.
    void ShowSize();

    QWidget& window_;
    QPlainTextEdit& editor_;
    StatusSetter setStatus_;
    StatusSetter setEncoding_;
    bool sizeBehind_ = false;
    QElapsedTimer sizeShown_;
};

}  // namespace corvelle
