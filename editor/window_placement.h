#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvelle {

// Where a companion window of the given frame size goes so that it leaves the anchor window in
// view: right of it, else left, else below, else above; where none fits on the screen's
// available area, whichever side but the top, pushed onto that area, hides the least of it.
QPoint BesidePosition(const QRect& anchorFrame, const QSize& frame, const QRect& available);

// Moves a top-level window that is not shown yet beside the anchor, on the anchor's screen.
void PlaceBeside(QWidget& window, const QWidget& anchor);

}  // namespace corvelle
