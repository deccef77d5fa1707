/*
 * Routes menu and shortcut triggers to one command inserter, which types into the editor through
 * target_. pickers_ and target_ must be declared before inserter_, which is handed both while it
 * is being constructed.
 */
#include "editor/insert_wiring.h"

#include <QAction>
#include <QStatusBar>

#include "editor/form1.h"
#include "engine/engine_context.h"

namespace corvelle {

InsertWiring::InsertWiring(Form1& form1, EngineContext& ctx, CommonDialogs& dialogs,
                           std::string& pickerResult)
    : pickers_(pickerResult, ctx.boxes, &form1),
      target_(form1, *form1.Text1(), *form1.statusBar()),
      inserter_(ctx, dialogs, pickers_, target_, pickerResult),
      editCommand_(new QAction("Edit Command...", &form1)) {
    ConnectEventsMenu(form1);
    editCommand_->setObjectName("mnueditcommand");
    editCommand_->setShortcut(QKeySequence("Ctrl+E"));
    editCommand_->setShortcutContext(Qt::WindowShortcut);
    form1.addAction(editCommand_);
    QObject::connect(editCommand_, &QAction::triggered, &form1,
                     [this] { inserter_.EditCommand(); });
}

void InsertWiring::ConnectEventsMenu(Form1& form1) {
    for (const InsertEntry& entry : InsertEntries()) {
        // Action() gives null for an unknown name, so every entry's menuName must be registered in
        // the window before this runs.
        QAction* item = form1.Action(entry.menuName);
        item->setEnabled(true);
        const char* key = entry.key;
        QObject::connect(item, &QAction::triggered, &form1, [this, key] {
            // InsertCommand takes no argument, so the key has to be stored before the call.
            inserter_.insertKey = key;
            inserter_.InsertCommand();
        });
    }
}

}  // namespace corvelle
