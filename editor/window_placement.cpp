#include "editor/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <span>

namespace corvelle {

QPoint BesidePosition(const QRect& anchorFrame, const QSize& frame, const QRect& available) {
    const auto onScreen = [&](QPoint at) {
        return QPoint(
            std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - frame.width())),
            std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - frame.height())));
    };
    const QPoint corner = onScreen(anchorFrame.topLeft());
    const QPoint candidates[] = {
        {anchorFrame.right() + 1, corner.y()},
        {anchorFrame.left() - frame.width(), corner.y()},
        {corner.x(), anchorFrame.bottom() + 1},
        {corner.x(), anchorFrame.top() - frame.height()},
    };
    for (const QPoint& at : candidates) {
        if (available.contains(QRect(at, frame))) return at;
    }
    // Pushed onto the screen, the side that hides the least of the anchor; never above it,
    // where it would hide the anchor's title and menus.
    QPoint best;
    qint64 leastHidden = -1;
    for (const QPoint& candidate : std::span(candidates).first(3)) {
        const QPoint at = onScreen(candidate);
        const QRect hidden = QRect(at, frame).intersected(anchorFrame);
        const qint64 area = hidden.isEmpty() ? 0 : qint64{hidden.width()} * hidden.height();
        if (leastHidden < 0 || area < leastHidden) {
            best = at;
            leastHidden = area;
        }
    }
    return best;
}

void PlaceBeside(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (screen == nullptr) return;
    // The window has no frame before it is shown; it will get one like the anchor's.
    const QSize decoration = anchor.frameGeometry().size() - anchor.geometry().size();
    window.move(BesidePosition(anchor.frameGeometry(), window.size() + decoration,
                               screen->availableGeometry()));
}

}  // namespace corvelle
