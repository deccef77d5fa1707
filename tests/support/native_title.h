#pragma once
#include <QString>

class QWidget;

namespace corvelle::testing {

// The title the window system shows for a window: its _NET_WM_NAME as xprop reads it, the
// way a window manager sees it. Null when it cannot be read.
QString NativeTitle(QWidget& window);

}  // namespace corvelle::testing
