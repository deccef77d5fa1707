/*
 * Finds a picture's size, decoding it only when the header gives none, and lists the readable
 * suffixes.
 */
#include "platform/picture_size.h"

#include <QImageReader>

namespace corvelle {

QSize ReadNaturalSize(const QString& path, QImage* decoded) {
    *decoded = QImage();
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // size() leaves the turn out: 4000x3000 turned by 90 or 270 degrees, which both carry this
        // bit, becomes 3000x4000.
        if ((reader.transformation() & QImageIOHandler::TransformationRotate90) != 0) {
            size.transpose();
        }
        return size;
    }
    QImageReader decoder(path);
    decoder.setAutoTransform(true);
    *decoded = decoder.read();
    // A failed read ends as a null image and 0x0, an empty path as -1x-1; both count as empty.
    if (decoded->size().isEmpty()) *decoded = QImage();
    return decoded->size();
}

QStringList PictureSuffixes() {
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        suffixes << QString::fromLatin1(format).toLower();
    }
    return suffixes;
}

}  // namespace corvelle
