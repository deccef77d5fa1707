#include "windows/picture_decoder.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <vector>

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

// One picture file of each format and depth the decoder meets.
struct FormatCase {
    const char* name;
    std::function<bool(const QString& path)> save;
    QImage::Format read;  // what the reader makes of the file: the depth it really has
    QColor quadrants[4];  // as shown: top left, top right, bottom left, bottom right
};

QImage Indexed(QImage::Format format, const QList<QRgb>& colours, const int quadrants[4],
               QSize size) {
    QImage image(size, format);
    image.setColorTable(colours);
    const int halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, quadrants[(y >= halfHeight) * 2 + (x >= halfWidth)]);
        }
    }
    return image;
}

// The grey a colour turns into in a grey picture.
QColor Grey(const QColor& colour) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(colour);
    return pixel.convertToFormat(QImage::Format_Grayscale8).pixelColor(0, 0);
}

std::vector<FormatCase> FormatCases(QSize size) {
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), yellow(Qt::yellow);
    const QList<QRgb> two{qRgb(200, 30, 30), qRgb(30, 30, 200)};
    const QList<QRgb> four{red.rgb(), green.rgb(), blue.rgb(), yellow.rgb()};
    static const int kChecker[4] = {0, 1, 1, 0};
    static const int kFour[4] = {0, 1, 2, 3};
    const QColor darkRed(200, 30, 30), darkBlue(30, 30, 200);
    const QImage mono = Indexed(QImage::Format_Mono, two, kChecker, size);
    const QImage indexed = Indexed(QImage::Format_Indexed8, four, kFour, size);
    const QImage rgb = QuadrantImage(size);
    QImage transparent = rgb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height() / 2; ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x) {
            transparent.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    const auto saved = [](const QImage& image, const char* format) {
        return [image, format](const QString& path) { return image.save(path, format); };
    };
    return {
        {"1-bit BMP",
         saved(mono, "BMP"),
         QImage::Format_Mono,
         {darkRed, darkBlue, darkBlue, darkRed}},
        {"4-bit BMP",
         [indexed](const QString& path) { return SaveFourBitBmp(indexed, path); },
         QImage::Format_Indexed8,
         {red, green, blue, yellow}},
        {"8-bit BMP", saved(indexed, "BMP"), QImage::Format_Indexed8, {red, green, blue, yellow}},
        {"1-bit PNG",
         saved(mono, "PNG"),
         QImage::Format_Mono,
         {darkRed, darkBlue, darkBlue, darkRed}},
        {"8-bit PNG", saved(indexed, "PNG"), QImage::Format_Indexed8, {red, green, blue, yellow}},
        {"GIF",
         [rgb](const QString& path) { return SavePicture(rgb, path, "GIF"); },
         QImage::Format_RGB32,
         {red, green, blue, yellow}},
        {"24-bit BMP", saved(rgb, "BMP"), QImage::Format_RGB32, {red, green, blue, yellow}},
        {"16-bit PNG",
         saved(rgb.convertToFormat(QImage::Format_RGBX64), "PNG"),
         QImage::Format_RGBX64,
         {red, green, blue, yellow}},
        {"JPEG", saved(rgb, "JPG"), QImage::Format_RGB32, {red, green, blue, yellow}},
        {"grey JPEG",
         saved(rgb.convertToFormat(QImage::Format_Grayscale8), "JPG"),
         QImage::Format_Grayscale8,
         {Grey(red), Grey(green), Grey(blue), Grey(yellow)}},
        {"transparent PNG",
         saved(transparent, "PNG"),
         QImage::Format_ARGB32,
         {red, QColor(0, 0, 0, 0), blue, yellow}},
    };
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && std::abs(a.alpha() - b.alpha()) < 40;
}

// A picture size and the sizes it is shown at.
struct ScaleCase {
    QSize natural;
    std::vector<QSize> shown;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.natural.width() << "x" << c.natural.height();
}

class EveryFormatAndDepth : public ::testing::TestWithParam<ScaleCase> {};

// Scaled up and down, every format shows its own colours, not a dither of black and white: a
// small picture, and pictures the size of real scans and photos, halved and cut by odd factors
// (where a decoder that reduces by itself would be asked to).
TEST_P(EveryFormatAndDepth, KeepsItsColoursWhenScaled) {
    QTemporaryDir folder;
    const QSize natural = GetParam().natural;
    for (const FormatCase& c : FormatCases(natural)) {
        const QString path = folder.filePath("picture");
        ASSERT_TRUE(c.save(path)) << c.name;
        QImageReader reader(path);
        const QImage full = reader.read();
        ASSERT_EQ(full.size(), natural) << c.name;
        EXPECT_EQ(full.format(), c.read) << c.name;
        for (const QSize shown : GetParam().shown) {
            const QRect part(QPoint(0, 0), shown);
            for (const QImage& image :
                 {DecodeShownPart(path, natural, shown, part), CutShownPart(full, shown, part)}) {
                ASSERT_EQ(image.size(), shown) << c.name;
                for (int q = 0; q < 4; ++q) {
                    const QPoint at((q % 2 * 2 + 1) * shown.width() / 4,
                                    (q / 2 * 2 + 1) * shown.height() / 4);
                    const QColor seen = image.pixelColor(at);
                    EXPECT_TRUE(Near(seen, c.quadrants[q]))
                        << c.name << " " << natural.width() << "x" << natural.height()
                        << " shown at " << shown.width() << "x" << shown.height() << ", quadrant "
                        << q << " shows " << seen.name(QColor::HexArgb).toStdString()
                        << " instead of " << c.quadrants[q].name(QColor::HexArgb).toStdString();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DecodeShownPart, EveryFormatAndDepth,
    ::testing::Values(ScaleCase{{64, 48}, {{160, 120}, {128, 96}, {24, 18}, {63, 47}}},
                      ScaleCase{{2560, 1200}, {{1280, 600}, {853, 400}, {512, 240}}},
                      ScaleCase{{4000, 3000}, {{2000, 1500}, {1333, 1000}, {800, 600}}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) {
        return std::to_string(info.param.natural.width()) + "x" +
               std::to_string(info.param.natural.height());
    });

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
