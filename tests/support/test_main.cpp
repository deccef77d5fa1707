#include <gtest/gtest.h>

#include <QApplication>

// Every test program has one QApplication, so widget tests and logic tests share a binary.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
