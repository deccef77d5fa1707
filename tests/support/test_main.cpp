#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

// Every test program has one QApplication, so widget tests and logic tests share a binary.
// Listing the tests, as the build does to register each with CTest, needs no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // What the program remembers between sessions starts empty in every test process, and no
    // test sees or changes the user's own settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
