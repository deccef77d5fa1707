#pragma once
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

class QScreen;
class QWidget;

namespace corvelle {

// Where the main window was when the program last ended: its screen, its normal (not
// maximised) frame and whether it was maximised. Kept in the user's settings.
struct WindowGeometry {
    QString screen;
    QRect normal;
    bool maximised = false;
    bool IsSet() const { return normal.isValid(); }
};

WindowGeometry RememberedMainWindowGeometry();
void RememberMainWindowGeometry(const QWidget& window);

// The frame to restore on these screens: where it was when its screen is still there and the
// window starts on it, moved in where it would hang over the screen's edge (a resolution made
// smaller since); else the same size centred on the primary screen. An unset geometry gives
// an invalid rectangle: the window keeps its specified size and is centred.
QRect RestoredFrame(const WindowGeometry& geometry, const QList<QScreen*>& screens,
                    const QScreen* primary);

}  // namespace corvelle
