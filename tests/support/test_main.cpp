#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/window_manager.h"

// Every test program has one QApplication, so widget tests and logic tests share a binary.
// Listing the tests, as the build does to register each with CTest, needs no display.
// A program built with CORVELLE_TEST_WINDOW_MANAGER runs its tests under a window manager, one
// built with CORVELLE_TEST_SCALE_FACTOR on a screen with that many device pixels to a pixel.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // What the program remembers between sessions starts empty in every test process, and no
    // test sees or changes the user's own settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
#ifdef CORVELLE_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", CORVELLE_TEST_SCALE_FACTOR);
#endif
#ifdef CORVELLE_TEST_WINDOW_MANAGER
    corvelle::testing::WindowManager manager;
    if (!manager.Start()) return 1;
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
