#pragma once
#include <QIcon>
#include <QString>

namespace corvelle {

// The toolbar's pictures, drawn for this program on a 16 x 16 grid and rendered at 1x and 2x so
// they stay sharp on scaled screens. Keys: "new", "open", "save", "run", "syntax",
// "codeprotector" (padlock) and "lt" (open padlock); any other key gives a null icon.
QIcon ToolbarIcon(const QString& key);

}  // namespace corvelle
