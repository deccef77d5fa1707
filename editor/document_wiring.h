#pragma once
#include "editor/file_commands.h"
#include "editor/widget_document_view.h"

namespace corvelle {

class CommonDialogs;
class Form1;
class MessageBoxes;
class SystemServices;
class Toolbar;
struct DocumentState;

// The document half of the main window: the file commands on Text1 and the status bar, the
// File menu's document items, Exit, the toolbar's file buttons and the change rule.
class DocumentWiring {
public:
    struct Parts {
        DocumentState& document;
        const std::string& startupArgument;
        MessageBoxes& boxes;
        CommonDialogs& dialogs;
        SystemServices& system;
    };
    DocumentWiring(Form1& form1, const Parts& parts);
    DocumentWiring(const DocumentWiring&) = delete;
    DocumentWiring& operator=(const DocumentWiring&) = delete;

    FileCommands& Commands() { return commands_; }

private:
    void ConnectMenu(Form1& form1);

    WidgetDocumentView view_;
    FileCommands commands_;
};

}  // namespace corvelle
