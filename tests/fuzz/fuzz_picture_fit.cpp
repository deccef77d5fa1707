// The picture fit over every size a real picture and a screen can have; sizes beyond that are
// refused before any arithmetic.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/picture_fit.h"
#include "tests/fuzz/fuzz_check.h"

namespace corvelle::fuzz {
namespace {

// Int((outer - inner) / 2).
std::int64_t Centred(std::int64_t outer, std::int64_t inner) {
    const std::int64_t difference = outer - inner;
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
}

bool InRange(TwipSize size) {
    return size.width >= 0 && size.height >= 0 && size.width <= kMaxPictureTwips &&
           size.height <= kMaxPictureTwips;
}

void CheckFit(TwipSize natural, TwipSize screen) {
    const std::optional<PictureFit> fit = FitPicture(natural, screen);
    FUZZ_CHECK(fit.has_value() == (InRange(natural) && InRange(screen)));
    if (!fit) return;
    const TwipRect& rect = fit->rect;
    FUZZ_CHECK(rect.left == Centred(screen.width, rect.width));
    FUZZ_CHECK(rect.top == Centred(screen.height, rect.height));
    const bool overflows = natural.width > screen.width || natural.height > screen.height;
    FUZZ_CHECK(fit->stretch == overflows);
    if (!overflows) {
        FUZZ_CHECK(rect.width == natural.width && rect.height == natural.height);
        return;
    }
    // Only ever shrunk, and the longer side is either left alone or brought to its target.
    FUZZ_CHECK(rect.width >= 0 && rect.width <= natural.width);
    FUZZ_CHECK(rect.height >= 0 && rect.height <= natural.height);
    const std::int64_t target = fit->fitToWidth ? screen.width : screen.height;
    const std::int64_t longer = natural.width >= natural.height ? rect.width : rect.height;
    const std::int64_t naturalLonger = std::max(natural.width, natural.height);
    FUZZ_CHECK(longer == naturalLonger || longer == target);
}

}  // namespace
}  // namespace corvelle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    std::int64_t sides[4] = {};
    std::memcpy(sides, data, size < sizeof sides ? size : sizeof sides);
    // Mostly sizes of real pictures and screens, sometimes any 64-bit value at all.
    const bool anyValue = size > sizeof sides && (data[sizeof sides] & 1) != 0;
    if (!anyValue) {
        for (std::int64_t& side : sides) {
            side = static_cast<std::int64_t>(static_cast<std::uint64_t>(side) %
                                             static_cast<std::uint64_t>(kMaxPictureTwips + 1));
        }
    }
    fuzz::CheckFit({sides[0], sides[1]}, {sides[2], sides[3]});
    return 0;
}
