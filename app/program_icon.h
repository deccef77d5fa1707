#pragma once
#include <QIcon>

namespace corvelle {

// The program's own icon, the one the menu entry shows, in the sizes window systems ask for.
QIcon ProgramIcon();

}  // namespace corvelle
