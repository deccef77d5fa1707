#pragma once
#include <QImage>
#include <QRect>
#include <QString>

namespace corvelle {

// Reads only as much of a picture as the screen shows: the part of it that lies on the screen,
// at the size it is shown. natural is the picture's upright size in pixels, shown the size the
// whole picture is drawn at, part the visible rectangle in shown coordinates. A JPEG is decoded
// at a reduced size and only down to the last row that shows, so a large photo never exists at
// full resolution. Null when the file cannot be decoded.
QImage DecodeShownPart(const QString& path, QSize natural, QSize shown, const QRect& part);

// The same for a picture decoded in full already.
QImage CutShownPart(const QImage& picture, QSize shown, const QRect& part);

}  // namespace corvelle
