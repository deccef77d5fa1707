#pragma once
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
PictureFit FitPicture(TwipSize natural, TwipSize screen);

}  // namespace corvelle
