#pragma once
#include <functional>
#include <string>

#include "editor/document_view.h"

class QActionGroup;
class QWidget;

namespace corvelle {

class CodeEditor;

// DocumentView over real widgets: the window (caption, pointer), its text box and the window's
// document commands. The status text goes wherever the window shows it.
class WidgetDocumentView : public DocumentView {
public:
    using StatusSetter = std::function<void(const std::string&)>;
    WidgetDocumentView(QWidget& window, CodeEditor& editor, QActionGroup* documentActions,
                       StatusSetter setStatus, StatusSetter setEncoding = {});

    std::string EditorText() override;
    void SetEditorText(const std::string& text) override;
    void AppendEditorText(const std::string& text) override;
    void SetLoading(bool loading) override;
    void SetCaption(const std::string& caption) override;
    void SetStatusText(const std::string& text) override;
    void SetEncodingText(const std::string& text) override;
    void SetBusyPointer(bool busy) override;
    void ProcessPendingEvents() override;

private:
    QWidget& window_;
    CodeEditor& editor_;
    QActionGroup* documentActions_;
    StatusSetter setStatus_;
    StatusSetter setEncoding_;
};

}  // namespace corvelle
