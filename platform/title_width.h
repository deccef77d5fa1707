#pragma once
#include <QString>

namespace corvelle {

// The width a window needs so that common window managers show its whole title: the title in
// the title-bar font and room for the icon and the buttons.
int TitleWidth(const QString& title);

}  // namespace corvelle
