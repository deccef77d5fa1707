#include "engine/picture_fit.h"

#include "engine/argument_readers.h"

namespace corvelle {

namespace {

// Int((outer - inner) / 2): the largest whole number not above the half.
std::int64_t CentredOffset(std::int64_t outer, std::int64_t inner) {
    const std::int64_t difference = outer - inner;
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
}

TwipRect CentredRect(std::int64_t width, std::int64_t height, TwipSize screen) {
    return {CentredOffset(screen.width, width), CentredOffset(screen.height, height), width,
            height};
}

// Scales the longer side to the target when it exceeds it; a square is left alone.
PictureFit FitLongerSide(TwipSize natural, TwipSize screen, bool toWidth) {
    const std::int64_t target = toWidth ? screen.width : screen.height;
    const std::int64_t w = natural.width;
    const std::int64_t h = natural.height;
    double ratio = 1.0;
    bool scaled = false;
    if (w > h && w > target) {
        ratio = static_cast<double>(target) / static_cast<double>(w);
        scaled = true;
    } else if (h > w && h > target) {
        ratio = static_cast<double>(target) / static_cast<double>(h);
        scaled = true;
    }
    std::int64_t width = w;
    std::int64_t height = h;
    if (scaled) {
        width = static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(w) * ratio));
        height = static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(h) * ratio));
    }
    return {CentredRect(width, height, screen), /*stretch=*/true, toWidth};
}

}  // namespace

namespace {

bool InRange(TwipSize size) {
    return size.width >= 0 && size.height >= 0 && size.width <= kMaxPictureTwips &&
           size.height <= kMaxPictureTwips;
}

}  // namespace

std::optional<PictureFit> FitPicture(TwipSize natural, TwipSize screen) {
    if (!InRange(natural) || !InRange(screen)) return std::nullopt;
    // Whole twips already: the overflow needs no rounding of its own.
    const std::int64_t dh = natural.height - screen.height;
    const std::int64_t dw = natural.width - screen.width;
    if (dh > 0 && dw > 0) return FitLongerSide(natural, screen, /*toWidth=*/dh <= dw);
    if (dh > 0) return FitLongerSide(natural, screen, /*toWidth=*/false);
    if (dw > 0) return FitLongerSide(natural, screen, /*toWidth=*/true);
    return PictureFit{CentredRect(natural.width, natural.height, screen), false, false};
}

}  // namespace corvelle
