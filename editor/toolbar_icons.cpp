/*
 * Paints the toolbar's pictures with QPainter instead of loading image files. ToolbarIcon looks up
 * the drawing for a key, and Render runs it once for each scale on a fresh transparent pixmap. The
 * drawing functions work in units of the 16 x 16 grid and know nothing of the scale. Shapes
 * painted later cover earlier ones, so the order of calls inside a drawing matters.
 */
#include "editor/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace corvelle {

namespace {

// Thin outlines run along pixel centres (x.5), so they land on whole pixels at 1x and 2x.
constexpr int kGrid = 16;

// Sets the pen only; the brush stays as it was, so callers choose the fill themselves. Mitred
// joins keep the corners sharp.
void Outline(QPainter& p, const QColor& colour, qreal width = 1.0) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

void DrawNewPage(QPainter& p) {
    const QPolygonF sheet{{{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}};
    Outline(p, QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    const QPolygonF fold{{{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}};
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawPolygon(fold);
}

void DrawOpenFolder(QPainter& p) {
    const QColor edge(0x7A, 0x5A, 0x10);
    Outline(p, edge);
    p.setBrush(QColor(0xD8, 0xA8, 0x30));
    const QPolygonF back{
        {{1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}, {1.5, 13.5}}};
    p.drawPolygon(back);
    p.setBrush(QColor(0xF6, 0xD2, 0x60));
    // Painted after the back and overlapping it, which makes the folder look open.
    const QPolygonF front{{{1.5, 13.5}, {4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}}};
    p.drawPolygon(front);
}

void DrawDisk(QPainter& p) {
    Outline(p, QColor(0x1E, 0x32, 0x60));
    p.setBrush(QColor(0x3A, 0x5F, 0xA8));
    const QPolygonF body{{{1.5, 1.5}, {13.5, 1.5}, {14.5, 2.5}, {14.5, 14.5}, {1.5, 14.5}}};
    p.drawPolygon(body);
    // Metal shutter with its window, and the paper label.
    Outline(p, QColor(0x50, 0x50, 0x50));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    // fillRect uses neither pen nor brush, so the window gets no outline.
    p.fillRect(QRectF(9, 2, 1.5, 3), QColor(0x30, 0x30, 0x30));
    // Back to the blue edge, since the shutter changed the pen to grey.
    Outline(p, QColor(0x1E, 0x32, 0x60));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    Outline(p, QColor(0x90, 0xA0, 0xC0));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

void DrawRun(QPainter& p) {
    Outline(p, QColor(0x1A, 0x6B, 0x2A));
    p.setBrush(QColor(0x2E, 0xB0, 0x4B));
    p.drawPolygon(QPolygonF{{{4.5, 2.5}, {13.5, 8.0}, {4.5, 13.5}}});
}

void DrawCheck(QPainter& p) {
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.0, 12.0);
    tick.lineTo(13.5, 3.5);
    // An open path is filled as if it were closed, so the brush has to be off.
    p.setBrush(Qt::NoBrush);
    QPen dark(QColor(0x14, 0x5A, 0x28), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(dark);
    p.drawPath(tick);
    // The same path again, narrower: 1.5 over 3.5 leaves a dark rim 1 unit wide on each side.
    QPen light(QColor(0x3F, 0xC0, 0x5A), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(light);
    p.drawPath(tick);
}

// A padlock; open: the shackle is lifted and its left leg is out of the body.
void DrawPadlock(QPainter& p, bool open) {
    QPainterPath shackle;
    // Closed, the left leg runs from 5 down to 8, behind the body that begins at 7.5. Open, the
    // lift moves its top to 2.5 and it ends at 4, clear of the body.
    const qreal lift = open ? 2.5 : 0.0;
    shackle.moveTo(11, 8);
    shackle.lineTo(11, 5 - lift);
    shackle.arcTo(QRectF(5, 2 - lift, 6, 6), 0, 180);
    shackle.lineTo(5, open ? 5 - lift + 1.5 : 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    Outline(p, QColor(0x7A, 0x5A, 0x10));
    p.setBrush(QColor(0xE8, 0xB8, 0x30));
    // Painted after the shackle to hide the ends of its legs.
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
    // Without a pen the keyhole's circle and slot merge into one shape.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x30, 0x10));
    p.drawEllipse(QPointF(8, 10.5), 1.25, 1.25);
    p.drawRect(QRectF(7.5, 10.5, 1, 2.5));
}

using Drawing = std::function<void(QPainter&)>;

// Built on the first call and kept, so the reference and the entries found through it stay valid.
const std::map<QString, Drawing>& Drawings() {
    static const std::map<QString, Drawing> drawings{
        {"new", DrawNewPage},
        {"open", DrawOpenFolder},
        {"save", DrawDisk},
        {"run", DrawRun},
        {"syntax", DrawCheck},
        {"codeprotector", [](QPainter& p) { DrawPadlock(p, false); }},
        {"lt", [](QPainter& p) { DrawPadlock(p, true); }},
    };
    return drawings;
}

QPixmap Render(const Drawing& draw, int scale) {
    QPixmap pixmap(kGrid * scale, kGrid * scale);
    // Set before the painter starts, so that it scales the grid units itself: at scale 2 the
    // pixmap has 32 x 32 pixels and x = 1.5 falls on pixel 3.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

}  // namespace

QIcon ToolbarIcon(const QString& key) {
    const auto found = Drawings().find(key);
    if (found == Drawings().end()) return {};
    QIcon icon;
    // Both sizes go into one icon, from which Qt picks the one that suits the screen.
    for (const int scale : {1, 2}) icon.addPixmap(Render(found->second, scale));
    return icon;
}

}  // namespace corvelle
