#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace corvelle {

// A picture's upright size in pixels (a camera's turn applied), from its header when the header
// tells it. Otherwise the picture is decoded in full, and the decoded picture is handed back so
// that it need not be read again. Empty when the file cannot be read as a picture.
QSize ReadNaturalSize(const QString& path, QImage* decoded);

// The file name suffixes (lower case, without the dot) of every format pictures are read in.
QStringList PictureSuffixes();

}  // namespace corvelle
