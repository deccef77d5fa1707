#pragma once
#include <memory>

#include "editor/file_commands.h"
#include "editor/recent_files.h"
#include "editor/widget_document_view.h"

namespace corvelle {

class CommonDialogs;
class MessageBoxes;
class Form1;
struct DocumentState;
struct EngineContext;

// The document half of the main window: the file commands on Text1 and the status bar, the
// File menu's document items, Exit, the toolbar's file buttons and the change rule.
class DocumentWiring {
public:
    DocumentWiring(Form1& form1, DocumentState& document, EngineContext& ctx,
                   CommonDialogs& dialogs);
    DocumentWiring(const DocumentWiring&) = delete;
    DocumentWiring& operator=(const DocumentWiring&) = delete;

    FileCommands& Commands() { return commands_; }
    RecentFiles& Recent() { return *recent_; }

private:
    void ConnectMenu(Form1& form1, MessageBoxes& boxes);

    WidgetDocumentView view_;
    FileCommands commands_;
    std::unique_ptr<RecentFiles> recent_;
};

}  // namespace corvelle
