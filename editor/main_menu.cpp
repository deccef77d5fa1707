/*
 * Turns a flat constant table into the menu tree of a menu bar. One pass over the table keeps a
 * stack of the submenus still open, and each new entry lands in the innermost of them, or on the
 * bar itself when none is open. Submenus and actions are also entered in a hash by object name, so
 * that an entry can be found without walking the menus.
 */
#include "editor/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace corvelle {

namespace {

// The strings must not be null, as the builder reads them unchecked; an empty shortcut means none.
struct Item {
    const char* name;     // "-" for a separator
    const char* caption;  // a submenu starts with ">" in its name, ends with "<"
    const char* shortcut;
};

// The tree in order. ">name" opens a submenu, "<" closes it.
constexpr Item kMenu[] = {
    {">mnufile", "&File", ""},
    {"mnunew", "&New", "Ctrl+N"},
    {"mnuopen", "&Open", "Ctrl+O"},
    {"-", "", ""},
    {"mnusave", "&Save", "Ctrl+S"},
    {"mnusaveas", "Save &As", "Ctrl+A"},
    {"-", "", ""},
    {"mnufpref", "Preferences...", ""},
    {"-", "", ""},
    {"mnufprintsetup", "Printer Setup...", ""},
    {"mnufprint", "Print...", "Ctrl+P"},
    {"-", "", ""},
    {"mnuexit", "E&xit", ""},
    {"<", "", ""},
    {">mnutools", "&Tools", ""},
    {"mnurun", "&Run", "F5"},
    {"-", "", ""},
    {"mnutdecode", "Open .qCP File...", ""},
    {"mnutcode", "Save .qCP File...", ""},
    {"-", "", ""},
    {"mnusyntexcheck", "&Syntax Check", "F4"},
    {"mnuimmediate", "&Immediate", ""},
    {"<", "", ""},
    {">mnuevnt", "&Events", ""},
    {">mnusnd", "&Sound", ""},
    {"mnu2", "Beep", ""},
    {"mnucdtrack", "CD Track...", ""},
    {"mnuplaywave", "Play Wave File...", ""},
    {"mnuplaymidi", "Play MIDI...", ""},
    {"mnuspl", "Stop Playing", ""},
    {"<", "", ""},
    {">mnugrap", "&Graphics", ""},
    {"mnu20", "Picture Back Colour...", ""},
    {"mnu13", "Picture...", ""},
    {"mnusifn", "Show Image File Name", ""},
    {"mnuhifn", "Hide  Image File Name", ""},
    {"<", "", ""},
    {">mnuopw", "&Output Window Setup", ""},
    {"mnu5", "Title...", ""},
    {"mnu7", "Status...", ""},
    {"mnu19", "Show Window", ""},
    {"mnu18", "Hide Window", ""},
    {"mnu9", "Fore Colour...", ""},
    {"mnu10", "Back Colour...", ""},
    {"mnu12", "Font...", ""},
    {"mnu11", "Size...", ""},
    {"<", "", ""},
    {">mnuop", "&Output", ""},
    {"mnu1", "Echo...", ""},
    {"mnu6", "Clear", ""},
    {"<", "", ""},
    {">mnuwaiting", "&Waiting", ""},
    {"mnu4", "Timer...", ""},
    {"mnu8", "Pause", ""},
    {"mnuweos", "Wait Until Sound has stopped", ""},
    {"<", "", ""},
    {">mnuquest", "&Question", ""},
    {"mnu15", "Question...", ""},
    {"mnu16", "Respond YES", ""},
    {"mnu17", "Respond NO", ""},
    {"<", "", ""},
    {">mnusyst", "S&ystem", ""},
    {"mnu3", "Run...", ""},
    {"mnucopyfile", "Copy...", ""},
    {"mnurem", "Rem", ""},
    {"mnu14", "Exit", ""},
    {"<", "", ""},
    {"<", "", ""},
    {"mnuabout", "&About", ""},
};

}  // namespace

// The hash only points at the actions; the menus and the bar own them, so it must not outlive
// menuBar. Names must be unique in the table, since a second insert under one name replaces the
// first.
QHash<QString, QAction*> BuildMainMenu(QMenuBar& menuBar) {
    QHash<QString, QAction*> actions;
    QList<QMenu*> open;
    for (const Item& item : kMenu) {
        const QString name = QString::fromLatin1(item.name);
        if (name == "<") {
            // Needs an open submenu, so the table's markers must balance. At "Beep" the stack
            // holds mnuevnt and mnusnd; the two closers after mnusyst's items empty it, which puts
            // mnuabout directly on the bar.
            open.removeLast();
        } else if (name.startsWith('>')) {
            QMenu* menu =
                open.isEmpty() ? menuBar.addMenu(item.caption) : open.last()->addMenu(item.caption);
            menu->setObjectName(name.mid(1));
            // The menu and the action that opens it share the name without its marker: ">mnufile"
            // gives "mnufile" for both.
            menu->menuAction()->setObjectName(name.mid(1));
            actions.insert(name.mid(1), menu->menuAction());
            open.append(menu);
        } else if (name == "-") {
            // Unlike items, separators have no fallback to the bar: they may stand only inside a
            // submenu.
            open.last()->addSeparator();
        } else {
            QAction* action = open.isEmpty() ? menuBar.addAction(item.caption)
                                             : open.last()->addAction(item.caption);
            action->setObjectName(name);
            if (*item.shortcut != '\0') action->setShortcut(QKeySequence(item.shortcut));
            actions.insert(name, action);
        }
    }
    return actions;
}

}  // namespace corvelle
