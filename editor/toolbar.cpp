/*
 * Builds a toolbar from a table in which each row names an action, its picture, its tool tip and
 * the signal it raises. The toolbar carries out no command itself: a triggered action is passed on
 * as a signal, and ConnectFileButtons leads three of these signals to the file commands.
 */
#include "editor/toolbar.h"

#include <QAction>

#include "editor/file_commands.h"
#include "editor/toolbar_icons.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

// The last field points to a signal, so connect chains the action's signal straight to the
// toolbar's.
struct ButtonEntry {
    const char* key;      // nullptr: a separator
    const char* picture;  // key of the picture
    const char* toolTip;
    void (Toolbar::*clicked)();
};

// Row order is the order on the bar. Key and picture may differ, as "opencodeprt" and "lt" do.
constexpr ButtonEntry kButtons[] = {
    {"new", "new", "New File", &Toolbar::NewClicked},
    {"open", "open", "Open File", &Toolbar::OpenClicked},
    {"save", "save", "Save File", &Toolbar::SaveClicked},
    {nullptr, nullptr, nullptr, nullptr},
    {"run", "run", "Run Batch File", &Toolbar::RunClicked},
    {"syntax", "syntax", "Syntax Check", &Toolbar::SyntaxClicked},
    {nullptr, nullptr, nullptr, nullptr},
    {"codeprotector", "codeprotector", "SAVE Code Protected File (Code) ",
     &Toolbar::ProtectedSaveClicked},
    {"opencodeprt", "lt", "OPEN Code Protected File (Decode) ", &Toolbar::ProtectedOpenClicked},
};

constexpr int kHeight = 390;  // twips

}  // namespace

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setObjectName("Toolbar1");
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setFixedHeight(TwipsToPixels(kHeight));
    for (const ButtonEntry& entry : kButtons) {
        // Checked first, as a separator row has no other field to use.
        if (entry.key == nullptr) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(ToolbarIcon(entry.picture), QString(entry.toolTip).trimmed());
        action->setObjectName(entry.key);
        action->setToolTip(entry.toolTip);  // exactly, the trailing blank included
        connect(action, &QAction::triggered, this, entry.clicked);
    }
}

QAction* Toolbar::Button(const QString& key) const {
    return key.isEmpty() ? nullptr : findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

// The lambdas keep a reference to commands, which must therefore stay alive as long as the toolbar
// can emit.
void ConnectFileButtons(Toolbar& toolbar, FileCommands& commands) {
    QObject::connect(&toolbar, &Toolbar::NewClicked, [&commands] { commands.NewFromToolbar(); });
    QObject::connect(&toolbar, &Toolbar::OpenClicked, [&commands] { commands.OpenScript(); });
    QObject::connect(&toolbar, &Toolbar::SaveClicked, [&commands] { commands.ToolbarSave(); });
}

}  // namespace corvelle
