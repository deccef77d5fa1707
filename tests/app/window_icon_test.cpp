// The program's windows show its icon: the menu entry's, not the window system's blank one.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QTest>

#include "editor/form1.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

TEST(WindowIcon, TheMainWindowShowsTheProgramIcon) {
    TestProgram test;
    test.form1().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&test.form1(), testing::kWindowWaitMs));
    const QIcon icon = test.form1().windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 64, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Drawn, not empty: some pixels are opaque and they are not all one colour.
        int opaque = 0;
        QRgb first = 0;
        bool varied = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 200) continue;
                if (opaque++ == 0) first = pixel;
                varied = varied || pixel != first;
            }
        }
        EXPECT_GT(opaque, size * size / 4);
        EXPECT_TRUE(varied);
    }
}

}  // namespace
}  // namespace corvelle::testing
