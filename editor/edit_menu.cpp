/*
 * Builds the Edit menu from a small table of editor slots and from actions that already exist
 * elsewhere, and returns the new actions by name. The editing items call the editor directly, and
 * their enabled state is worked out afresh each time the menu is about to open. A separate window
 * action opens the editor's context menu from the keyboard.
 */
#include "editor/edit_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "editor/code_editor.h"

namespace corvelle {

namespace {

// One row of the menu: the object name that also keys the returned hash, and the editor slot to
// call, which must take no arguments.
struct EditItem {
    const char* name;
    const char* caption;
    QKeySequence::StandardKey key;  // UnknownKey: none shown
    void (QsciScintilla::*command)();
};

void SelectEverything(CodeEditor& editor) {
    editor.selectAll(true);
}

// Opens the editor's context menu at the caret, as a right click there would.
void OpenContextMenuAtCaret(CodeEditor& editor) {
    // The position goes in the second message parameter, since these two messages leave the first
    // unused. The y they give is the top of the caret's line, so one font height is added to put
    // the menu below the text.
    const long position = editor.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const QPoint caret(
        int(editor.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)),
        int(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)) +
            editor.fontMetrics().height());
    QWidget* viewport = editor.viewport();
    // Sent, not posted: the event is handled before sendEvent returns, so it can live on the
    // stack. It needs the point both in viewport and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, caret, viewport->mapToGlobal(caret));
    QCoreApplication::sendEvent(viewport, &event);
}

}  // namespace

QHash<QString, QAction*> BuildEditMenu(QMainWindow& window, CodeEditor& editor,
                                       const QList<QAction*>& findActions, QAction* editCommand) {
    QHash<QString, QAction*> actions;
    // Alt+E is the Events menu's; its items' letters are all different, so that one opens one.
    auto* menu = new QMenu("Ed&it", &window);
    menu->setObjectName("mnuedit");
    menu->menuAction()->setObjectName("mnuedit");
    const QList<QAction*> top = window.menuBar()->actions();
    // Goes before the second menu, so with File and Tools it lands between them. With fewer than
    // two menus the null pointer makes Qt append it.
    window.menuBar()->insertMenu(top.size() > 1 ? top[1] : nullptr, menu);

    const EditItem items[] = {
        {"editundo", "&Undo", QKeySequence::Undo, &QsciScintilla::undo},
        {"editredo", "&Redo", QKeySequence::Redo, &QsciScintilla::redo},
        {"editcut", "Cu&t", QKeySequence::Cut, &QsciScintilla::cut},
        {"editcopy", "&Copy", QKeySequence::Copy, &QsciScintilla::copy},
        {"editpaste", "&Paste", QKeySequence::Paste, &QsciScintilla::paste},
        {"editdelete", "&Delete", QKeySequence::Delete, &QsciScintilla::removeSelectedText},
    };
    for (const EditItem& item : items) {
        QAction* action = menu->addAction(item.caption, &editor, item.command);
        action->setObjectName(item.name);
        action->setShortcut(QKeySequence(item.key));
        // Shown, not bound: the editor answers these keys itself.
        action->setShortcutContext(Qt::WidgetShortcut);
        actions.insert(item.name, action);
    }
    // Kept out of the table because selectAll takes an argument, which the table's pointer type
    // does not allow.
    QAction* selectAll =
        menu->addAction("Select &All", &editor, [&editor] { SelectEverything(editor); });
    selectAll->setObjectName("editselectall");
    actions.insert("editselectall", selectAll);
    menu->addSeparator();
    // These are the same action objects, not copies, so a change to their text, shortcut or state
    // shows here too.
    for (QAction* action : findActions) {
        if (action->objectName() == "actGoToLine") menu->addSeparator();
        menu->addAction(action);
    }
    menu->addSeparator();
    menu->addAction(editCommand);
    // The hash is captured by value because the local one is gone when the menu opens. The copy is
    // made here, so names looked up inside must have been inserted above. Copying needs only a
    // selection and stays possible in a read-only editor.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&editor, actions] {
        const bool writable = !editor.isReadOnly();
        const bool selection = editor.hasSelectedText();
        actions["editundo"]->setEnabled(writable && editor.isUndoAvailable());
        actions["editredo"]->setEnabled(writable && editor.isRedoAvailable());
        actions["editcut"]->setEnabled(writable && selection);
        actions["editcopy"]->setEnabled(selection);
        actions["editpaste"]->setEnabled(writable);
        actions["editdelete"]->setEnabled(writable && selection);
    });

    auto* contextMenu = new QAction("Context Menu", &window);
    contextMenu->setObjectName("editcontextmenu");
    contextMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    QObject::connect(contextMenu, &QAction::triggered, &editor,
                     [&editor] { OpenContextMenuAtCaret(editor); });
    // It stands in no menu, so adding it to the window is what makes its shortcut work.
    window.addAction(contextMenu);
    actions.insert("editcontextmenu", contextMenu);
    return actions;
}

}  // namespace corvelle
