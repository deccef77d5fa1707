// The picture window on a screen with more real pixels than logical ones: this program is built
// to run with QT_SCALE_FACTOR set, at 2 and at 1.5.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "engine/line_executor.h"
#include "platform/text_codec.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_pictures.h"
#include "tests/support/test_program.h"
#include "windows/picture_window.h"

namespace corvelle::testing {
namespace {

// Columns one pixel wide, black and white by turns: any stretch or resampling turns them grey.
QImage Stripes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

class PictureHiDpi : public ::testing::Test {
protected:
    PictureHiDpi() {
        test.program.document.documentPath = FromQString(folder.filePath("pictures.qvx"));
    }

    void SetUp() override {
        ASSERT_DOUBLE_EQ(ratio, std::atof(CORVELLE_TEST_SCALE_FACTOR)) << "the screen's ratio";
    }

    void Show(const QString& name, const QImage& picture, const char* format) {
        ASSERT_TRUE(SavePicture(picture, folder.filePath(name), format));
        test.program.run.currentLine = "PICTURE." + FromQString(name);
        ExecuteLine(test.ctx());
        PictureWindow* window = test.program.picture->Window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);  // painted
    }

    PictureImage& Image() { return *test.program.picture->Window()->Image1(); }

    int Device(int logical) const { return static_cast<int>(std::lround(logical * ratio)); }

    // The device pixels a logical rectangle covers, edges rounded.
    QSize DeviceSize(const QRect& logical) const {
        return {Device(logical.left() + logical.width()) - Device(logical.left()),
                Device(logical.top() + logical.height()) - Device(logical.top())};
    }

    QTemporaryDir folder;
    TestProgram test;
    QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen->devicePixelRatio();
    const QSize logicalScreen = screen->geometry().size();
};

TEST_F(PictureHiDpi, AFittedPictureIsDecodedToTheScreensRealPixelsAndShownSharp) {
    // As wide as the screen's real pixels: fitted to the logical width, it is shown with every
    // one of its own pixels.
    const int width = Device(logicalScreen.width());
    const QSize source(width, width * 5 / 8);
    Show("stripes.png", Stripes(source), "PNG");
    PictureImage& image = Image();
    ASSERT_TRUE(image.isVisible());
    EXPECT_EQ(image.width(), logicalScreen.width()) << "fitted in logical pixels, as before";
    EXPECT_DOUBLE_EQ(image.Picture().devicePixelRatio(), ratio);
    EXPECT_EQ(image.Picture().size(), DeviceSize(image.rect()));
    EXPECT_EQ(image.Picture().size(), source) << "decoded once, without resampling";

    // What the screen shows along the picture's middle row: the stripes, each pixel black or
    // white, the neighbours apart.
    const QImage shown = screen->grabWindow(0).toImage();
    ASSERT_EQ(shown.width(), Device(logicalScreen.width()));
    SaveScreenshot("picture-hidpi-stripes.png");
    const int y = Device(image.geometry().center().y());
    int grey = 0;
    for (int x = 2; x < shown.width() - 2; ++x) {
        const int level = qGray(shown.pixel(x, y));
        const int next = qGray(shown.pixel(x + 1, y));
        if ((level > 40 && level < 215) || std::abs(level - next) < 175) ++grey;
    }
    EXPECT_EQ(grey, 0) << "pixels of the middle row that are not sharp stripes";
}

TEST_F(PictureHiDpi, SmallAndOverflowingPicturesHoldTheDevicePixelsOfWhatShows) {
    const int h = logicalScreen.height();
    const struct {
        QString name;
        QSize size;
        const char* format;
    } cases[] = {
        // Unscaled, at its natural size in logical pixels.
        {"small.bmp", {logicalScreen.width() / 3, h / 4}, "BMP"},
        // Square and taller than the screen: unscaled, only its middle shows.
        {"square.jpg", {h + 101, h + 101}, "JPG"},
        // Fitted to the height, at an odd size.
        {"tall.png", {h / 2 + 1, 2 * h + 1}, "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Show(c.name, QuadrantImage(c.size), c.format);
        PictureImage& image = Image();
        const QRect visible = image.geometry().intersected(QRect(QPoint(0, 0), logicalScreen));
        EXPECT_EQ(image.PicturePart(), visible.translated(-image.geometry().topLeft()));
        EXPECT_DOUBLE_EQ(image.Picture().devicePixelRatio(), ratio);
        EXPECT_EQ(image.Picture().size(), DeviceSize(image.PicturePart()));
        // Each quadrant is painted where it belongs on the real screen.
        const QImage shown = screen->grabWindow(0).toImage();
        const QRect part = visible;
        const int midX = image.geometry().center().x(), midY = image.geometry().center().y();
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const int x = column == 0 ? (part.left() + midX) / 2 : (midX + part.right()) / 2;
                const int y = row == 0 ? (part.top() + midY) / 2 : (midY + part.bottom()) / 2;
                const QColor colour = shown.pixelColor(Device(x), Device(y));
                const QColor wanted = QuadrantColour(column, row);
                EXPECT_LT(std::abs(colour.red() - wanted.red()) +
                              std::abs(colour.green() - wanted.green()) +
                              std::abs(colour.blue() - wanted.blue()),
                          90)
                    << "quadrant " << column << "," << row << " shows "
                    << colour.name().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace corvelle::testing
