#include "windows/picture_decoder.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace corvelle {

namespace {

struct Span {
    int start = 0;
    int end = 0;
};

int AlignDown(int value, int step) {
    return value / step * step;
}
int AlignUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// The source pixels behind the shown pixels [from, to) of a side drawn `shown` long from
// `natural` source pixels, widened to multiples of step.
Span SourceSpan(int from, int to, int shown, int natural, int step) {
    const double scale = static_cast<double>(natural) / shown;
    const int start = AlignDown(static_cast<int>(std::floor(from * scale)), step);
    const int end = AlignUp(static_cast<int>(std::ceil(to * scale)), step);
    return {std::max(start, 0), std::min(end, natural)};
}

// The JPEG decoder reduces by 2, 4 or 8 while it decodes, at almost no cost: the largest reduction
// that still leaves the picture at least as large as it is shown.
int Reduction(QSize natural, QSize shown) {
    int step = 8;
    while (step > 1 &&
           (natural.width() / step < shown.width() || natural.height() / step < shown.height())) {
        step /= 2;
    }
    return step;
}

// Paints fastest in the raster engine's own formats.
QImage ForPainting(QImage image) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format) image.convertTo(format);
    return image;
}

// decoded holds the source rectangle `source` of a picture of natural size: scaled to the shown
// scale, the visible part is cut out of it.
QImage Cut(const QImage& decoded, const QRect& source, QSize natural, QSize shown,
           const QRect& part) {
    const double sx = static_cast<double>(shown.width()) / natural.width();
    const double sy = static_cast<double>(shown.height()) / natural.height();
    const QPoint offset(std::max(part.x() - static_cast<int>(std::lround(source.x() * sx)), 0),
                        std::max(part.y() - static_cast<int>(std::lround(source.y() * sy)), 0));
    const QSize size(
        std::max(static_cast<int>(std::lround(source.width() * sx)), offset.x() + part.width()),
        std::max(static_cast<int>(std::lround(source.height() * sy)), offset.y() + part.height()));
    // Smooth scaling keeps an indexed picture indexed and loses the colours of a two-colour
    // one, so the picture is in a painting format first.
    const QImage scaled =
        decoded.size() == size
            ? decoded
            : ForPainting(decoded).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ForPainting(scaled.size() == part.size() ? scaled
                                                    : scaled.copy(QRect(offset, part.size())));
}

}  // namespace

QImage DecodeShownPart(const QString& path, QSize natural, QSize shown, const QRect& part) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImageIOHandler::Transformations turn = reader.transformation();
    const bool upright = turn == QImageIOHandler::TransformationNone;
    // Other readers that take a scaled size (PNG) scale the decoded picture themselves, which
    // costs as much as scaling it here and loses the colours of a two-colour picture.
    const int step = reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)
                         ? Reduction(natural, shown)
                         : 1;
    const QRect whole(QPoint(0, 0), natural);
    QRect source = whole;
    if (upright && reader.supportsOption(QImageIOHandler::ClipRect)) {
        const Span xs = SourceSpan(part.left(), part.left() + part.width(), shown.width(),
                                   natural.width(), step);
        const Span ys = SourceSpan(part.top(), part.top() + part.height(), shown.height(),
                                   natural.height(), step);
        const QRect wanted(xs.start, ys.start, xs.end - xs.start, ys.end - ys.start);
        // The decoder reduces a clipped region only when its edges fall on multiples of step.
        if (wanted.width() % step == 0 && wanted.height() % step == 0) source = wanted;
    }
    if (source != whole) reader.setClipRect(source);
    if (step > 1) {
        const QSize reduced = source.size() / step;
        const bool turned = (turn & QImageIOHandler::TransformationRotate90) != 0;
        reader.setScaledSize(turned ? reduced.transposed() : reduced);
    }
    const QImage decoded = reader.read();
    if (decoded.isNull()) return decoded;
    return Cut(decoded, source, natural, shown, part);
}

QImage CutShownPart(const QImage& picture, QSize shown, const QRect& part) {
    return Cut(picture, picture.rect(), picture.size(), shown, part);
}

}  // namespace corvelle
