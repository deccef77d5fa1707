#pragma once
#include <QObject>
#include <string>

#include "editor/command_inserter.h"
#include "editor/qt_pickers.h"
#include "editor/widget_insert_target.h"

class QAction;

namespace corvelle {

class CommonDialogs;
class Form1;
struct EngineContext;

// The Events menu and Edit Command on the main window: the command inserter with the picker
// windows, typing into Text1.
class InsertWiring {
public:
    InsertWiring(Form1& form1, EngineContext& ctx, CommonDialogs& dialogs,
                 std::string& pickerResult);
    InsertWiring(const InsertWiring&) = delete;
    InsertWiring& operator=(const InsertWiring&) = delete;

    CommandInserter& Inserter() { return inserter_; }
    QtPickers& Pickers() { return pickers_; }
    // "Edit Command..." (Ctrl+E), also the first entry of the editor's context menu.
    QAction* EditCommandAction() const { return editCommand_; }

private:
    void ConnectEventsMenu(Form1& form1);

    QtPickers pickers_;
    WidgetInsertTarget target_;
    CommandInserter inserter_;
    QAction* editCommand_;
};

}  // namespace corvelle
