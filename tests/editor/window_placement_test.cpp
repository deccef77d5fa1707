#include "editor/window_placement.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(WindowPlacement, BesideTheAnchorWhereverTheScreenHasRoom) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize frame(760, 380);
    const struct {
        QRect anchor;
        QPoint expected;
        const char* where;
    } cases[] = {
        {{100, 200, 420, 300}, {520, 200}, "right of it"},
        {{800, 200, 420, 300}, {40, 200}, "left of it"},
        {{300, 100, 700, 300}, {300, 400}, "below it"},
        {{300, 640, 700, 300}, {300, 260}, "above it"},
        // The top is kept on the screen even where the anchor hangs off its bottom.
        {{100, 900, 420, 300}, {520, 644}, "right of it, pushed up"},
        // No side has room: the side that, pushed onto the screen, hides the least of it.
        {{280, 250, 720, 500}, {280, 644}, "over its lower part"},
        {{415, 357, 430, 330}, {415, 644}, "over its status bar"},
    };
    for (const auto& c : cases) {
        const QPoint at = BesidePosition(c.anchor, frame, screen);
        EXPECT_EQ(at, c.expected) << c.where;
        EXPECT_TRUE(screen.contains(QRect(at, frame))) << c.where;
    }
}

TEST(WindowPlacement, AScreenThatDoesNotStartAtTheOrigin) {
    // A second monitor to the right, with a panel along its top.
    const QRect screen(1920, 30, 1280, 994);
    EXPECT_EQ(BesidePosition({2000, 100, 420, 300}, {760, 380}, screen), QPoint(2420, 100));
    EXPECT_EQ(BesidePosition({2000, 0, 420, 300}, {760, 380}, screen), QPoint(2420, 30));
}

}  // namespace
}  // namespace corvelle
