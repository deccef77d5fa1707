#pragma once
#include <QHash>
#include <QString>

class QAction;
class QMenuBar;

namespace corvelle {

// Builds the main window's whole menu tree; every item is reachable by its object name.
QHash<QString, QAction*> BuildMainMenu(QMenuBar& menuBar);

}  // namespace corvelle
