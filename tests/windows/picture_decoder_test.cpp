#include "windows/picture_decoder.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "tests/support/test_pictures.h"

namespace corvelle::testing {
namespace {

// Squares of 24 pixels in two colours: any shift or stretch of the shown part shows along
// every edge.
QImage Checker(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(230, 220, 40));
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 24) {
        for (int x = (y / 24) % 2 * 24; x < size.width(); x += 48) {
            painter.fillRect(x, y, 24, 24, QColor(20, 40, 160));
        }
    }
    return image;
}

double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 1e9;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += std::abs(qRed(p[column]) - qRed(q[column])) +
                   std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

// What the shown part must look like: the whole file decoded, scaled smoothly, cut out.
TEST(DecodeShownPart, MatchesAFullDecodeScaledAndCut) {
    QTemporaryDir folder;
    const struct {
        const char* name;
        QSize natural;
        QSize shown;
        QRect part;
    } cases[] = {
        // Fitted to the width and overflowing the height: reduced and cut short at the bottom.
        {"fit.jpg", {3000, 2000}, {960, 640}, {0, 50, 960, 540}},
        // Odd sizes: the decoder cannot clip at a reduction.
        {"odd.jpg", {3001, 2001}, {960, 640}, {0, 50, 960, 540}},
        // Reduced by 8 and shown whole.
        {"small.jpg", {4000, 3200}, {400, 320}, {0, 0, 400, 320}},
        // Unscaled, overflowing on all sides: only the visible part is decoded.
        {"square.jpg", {1500, 1500}, {1500, 1500}, {110, 238, 1280, 1024}},
        // Formats the decoder cannot reduce.
        {"wide.png", {2000, 1000}, {1000, 500}, {0, 0, 1000, 500}},
        {"over.bmp", {1800, 1200}, {1280, 853}, {0, 0, 1280, 853}},
        {"part.gif", {1200, 1200}, {1024, 1024}, {0, 100, 1024, 824}},
        // Taken upright: stored 2400 x 1600, shown turned a quarter, reduced and cut.
        {"turned.jpg", {1600, 2400}, {640, 960}, {0, 40, 640, 880}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        const QString format = QString(c.name).section('.', 1).toUpper();
        const bool turned = QString(c.name).startsWith("turned");
        ASSERT_TRUE(SavePicture(Checker(turned ? c.natural.transposed() : c.natural), path,
                                format.toLatin1().constData()));
        if (turned) {
            ASSERT_TRUE(AddExifOrientation(path, 6));
        }
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        ASSERT_EQ(full.size(), c.natural);
        const QImage scaled = full.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage expected = scaled.copy(c.part);

        const QImage shown = DecodeShownPart(path, c.natural, c.shown, c.part);
        ASSERT_EQ(shown.size(), c.part.size());
        const double difference = MeanDifference(shown, expected);
        // The fault this guards against: the part one pixel off.
        const double shifted = MeanDifference(scaled.copy(c.part.translated(1, 1)), expected);
        EXPECT_LT(difference, shifted / 3)
            << "difference " << difference << ", one pixel off " << shifted;
        EXPECT_EQ(MeanDifference(CutShownPart(full, c.shown, c.part), expected), 0.0);
    }
}

TEST(DecodeShownPart, GivesNothingForWhatIsNotAPicture) {
    QTemporaryDir folder;
    const QString path = folder.filePath("x.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_TRUE(DecodeShownPart(path, {100, 100}, {50, 50}, {0, 0, 50, 50}).isNull());
    EXPECT_TRUE(
        DecodeShownPart(folder.filePath("missing.jpg"), {100, 100}, {50, 50}, {0, 0, 50, 50})
            .isNull());
}

}  // namespace
}  // namespace corvelle::testing
