#include "engine/picture_fit.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

std::string Describe(const std::optional<PictureFit>& found) {
    if (!found) return "refused";
    const PictureFit& fit = *found;
    return std::to_string(fit.rect.width) + "x" + std::to_string(fit.rect.height) + " at top " +
           std::to_string(fit.rect.top) + ", left " + std::to_string(fit.rect.left) +
           (fit.stretch ? " stretched" : "") + (fit.fitToWidth ? " to width" : "");
}

TEST(FitPicture, ScalesTheLongerSideOnlyWhenItOverflowsItsTarget) {
    const TwipSize small{640, 480};
    // 3840 x 2160 pixels: wider than a 16-bit twip count can hold.
    const TwipSize uhd{57600, 32400};
    const TwipSize hd{28800, 16200};
    const struct {
        TwipSize screen;
        TwipSize picture;
        const char* shown;
    } cases[] = {
        // Wider than the screen, not taller: the width is fitted.
        {small, {800, 400}, "640x320 at top 80, left 0 stretched to width"},
        {uhd, {72000, 27000}, "57600x21600 at top 5400, left 0 stretched to width"},
        // Taller, not wider: the height is fitted.
        {small, {400, 600}, "320x480 at top 0, left 160 stretched"},
        {uhd, {36000, 40500}, "28800x32400 at top 0, left 14400 stretched"},
        // Taller only, but the longer side is the width: the width becomes the screen height.
        {small, {600, 500}, "480x400 at top 40, left 80 stretched"},
        {uhd, {45000, 37500}, "32400x27000 at top 2700, left 12600 stretched"},
        // Both overflow, the height more: fitted to the height by the longer width.
        {small, {700, 560}, "480x384 at top 48, left 80 stretched"},
        {uhd, {60000, 45000}, "32400x24300 at top 4050, left 12600 stretched"},
        // A square is never scaled; it overflows, centred rounding down.
        {small, {520, 520}, "520x520 at top -20, left 60 stretched"},
        {uhd, {37515, 37515}, "37515x37515 at top -2558, left 10042 stretched"},
        // Smaller than the screen: natural size, centred.
        {small, {300, 200}, "300x200 at top 140, left 170"},
        {uhd, {28800, 16200}, "28800x16200 at top 8100, left 14400"},
        {small, {641, 1}, "640x1 at top 239, left 0 stretched to width"},
        // Equal overflow goes to the width; the scaled height is rounded, the top rounded down.
        {small, {660, 500}, "640x485 at top -3, left 0 stretched to width"},
        // A 6000 x 4000 photo: the width overflows more, so the width is fitted and the height
        // still overflows.
        {uhd, {90000, 60000}, "57600x38400 at top -3000, left 0 stretched to width"},
        {hd, {90000, 60000}, "28800x19200 at top -1500, left 0 stretched to width"},
        {hd, {28800, 16200}, "28800x16200 at top 0, left 0"},
        // The largest sides a real picture and screen can have, and one beyond.
        {{kMaxPictureTwips, kMaxPictureTwips},
         {kMaxPictureTwips, 0},
         "3092376451680x0 at top 1546188225840, left 0"},
        {{0, 0}, {2, kMaxPictureTwips}, "0x0 at top 0, left 0 stretched"},
        {hd, {kMaxPictureTwips + 1, 1}, "refused"},
        {hd, {1, -1}, "refused"},
        {{-1, 0}, {1, 1}, "refused"},
        {{0, kMaxPictureTwips + 1}, {1, 1}, "refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(FitPicture(c.picture, c.screen)), c.shown)
            << "picture " << c.picture.width << "x" << c.picture.height << " on " << c.screen.width
            << "x" << c.screen.height;
    }
}

}  // namespace
}  // namespace corvelle
