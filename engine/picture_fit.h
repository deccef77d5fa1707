#pragma once
#include <cstdint>
#include <optional>

#include "engine/picture_surface.h"

namespace corvelle {

// Where a picture goes on the full-screen picture window, and how.
struct PictureFit {
    TwipRect rect;            // relative to the window, which covers the screen
    bool stretch = false;     // the picture is drawn at the size of rect, not its own
    bool fitToWidth = false;  // fitted against the screen width: the busy pointer shows meanwhile
    bool operator==(const PictureFit&) const = default;
};

// Fits a picture of its natural size to the screen: when it overflows, the screen side it
// overflows more decides the target (the width on a tie), and the picture's longer side is
// scaled to that target if it exceeds it. A square picture, or one whose longer side already
// fits the target, stays unscaled and may overflow. The result is centred, rounding down.
// Sizes are wide integers, so large screens and photos need no 16-bit range.
// A side outside 0..kMaxPictureTwips cannot come from a real picture or screen and is refused
// before any arithmetic, which then cannot overflow.
std::optional<PictureFit> FitPicture(TwipSize natural, TwipSize screen);

// The widest side a picture or screen can have: the largest pixel count an image can hold,
// at one pixel per inch.
inline constexpr std::int64_t kMaxPictureTwips = std::int64_t{0x7FFFFFFF} * 1440;

}  // namespace corvelle
