#pragma once
#include <Qt>

class QStatusBar;
class QString;
class QWidget;

namespace corvelle {

// A top-level window of fixed size: a title bar with system menu, minimise and close, no
// maximise and no resizing frame.
inline constexpr Qt::WindowFlags kFixedWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Places the window, frame included, in the middle of its screen.
void CentreOnScreen(QWidget& window);

// Shows a title exactly as written: Qt would take "[*]" for its modified mark and would put the
// program's name up for an empty title.
void SetExactTitle(QWidget& window, const QString& title);

// A status bar that shows its texts without item frames and without a size grip.
void UseFramelessStatusBar(QStatusBar& bar);

}  // namespace corvelle
