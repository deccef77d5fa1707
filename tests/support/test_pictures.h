#pragma once
#include <QColor>
#include <QImage>
#include <QString>

namespace corvelle::testing {

// A picture in four flat quadrants, so that tests can tell where each part was drawn:
// red top-left, green top-right, blue bottom-left, yellow bottom-right.
QImage QuadrantImage(QSize size);
QColor QuadrantColour(int column, int row);

// Saves in "BMP", "JPG", "PNG", "WEBP", "TIFF" or "GIF" (Qt reads GIF but does not write it; this
// writes a plain GIF89a with up to 256 colours).
bool SavePicture(const QImage& image, const QString& path, const char* format);

// Saves an indexed picture of at most 16 colours as a 4-bit palette BMP, which Qt reads but does
// not write.
bool SaveFourBitBmp(const QImage& indexed, const QString& path);

// Marks a JPEG file with an EXIF orientation (6: to be turned a quarter clockwise for
// viewing), as cameras do for pictures taken upright.
bool AddExifOrientation(const QString& jpegPath, int orientation);

}  // namespace corvelle::testing
