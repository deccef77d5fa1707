// The argument readers: first and second argument, the leading number, halves to even and the
// colour fields, each with a property that must hold for every input.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/argument_readers.h"
#include "tests/fuzz/fuzz_check.h"

namespace corvelle::fuzz {
namespace {

void CheckArguments(std::string_view text) {
    const std::string first = FirstArgument(text);
    const std::string second = SecondArgument(text);
    if (text.find(',') == std::string_view::npos) {
        FUZZ_CHECK(first == text);
        FUZZ_CHECK(second.empty());
    } else {
        FUZZ_CHECK(first + "," + second == text);
        FUZZ_CHECK(first.find(',') == std::string::npos);
    }
}

// Any text: the readers end, and a whole number they accept is the leading number as well.
void CheckNumbers(std::string_view text) {
    const double leading = ReadLeadingNumber(text);
    const std::optional<double> whole = ReadWholeNumber(text);
    if (whole) {
        FUZZ_CHECK(std::isfinite(*whole));
        FUZZ_CHECK(*whole == leading);
    }
}

// A whole number written in decimal reads as itself.
void CheckWholeNumberReadsAsItself(std::int64_t n) {
    n %= std::int64_t{1} << 53;  // exactly representable
    const std::string written = std::to_string(n);
    FUZZ_CHECK(ReadLeadingNumber(written) == static_cast<double>(n));
    const std::optional<double> whole = ReadWholeNumber(" " + written + "\t");
    FUZZ_CHECK(whole && *whole == static_cast<double>(n));
    FUZZ_CHECK(RoundHalfEven(static_cast<double>(n)) == static_cast<double>(n));
}

void CheckRoundHalfEven(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p52) return;
    const double rounded = RoundHalfEven(value);
    FUZZ_CHECK(rounded == std::floor(rounded));
    const double distance = std::fabs(rounded - value);
    FUZZ_CHECK(distance <= 0.5);
    if (distance == 0.5) FUZZ_CHECK(std::fmod(rounded, 2.0) == 0.0);
}

void CheckColour(std::string_view text, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const ColourArgument any = ReadColourArgument(text);
    if (!any.negative) FUZZ_CHECK(any.value <= 0xFFFFFFu);
    char written[16];
    std::snprintf(written, sizeof written, "%03u.%03u.%03u", r, g, b);
    const ColourArgument colour = ReadColourArgument(written);
    FUZZ_CHECK(!colour.negative);
    FUZZ_CHECK(colour.value == r + 256u * g + 65536u * b);
}

}  // namespace
}  // namespace corvelle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle::fuzz;
    const std::string_view text = Bytes(data, size);
    CheckArguments(text);
    CheckNumbers(text);
    // The first bytes also stand for a number, a double and a colour.
    std::uint8_t head[8] = {};
    std::memcpy(head, data, size < sizeof head ? size : sizeof head);
    std::int64_t n = 0;
    double value = 0;
    std::memcpy(&n, head, sizeof n);
    std::memcpy(&value, head, sizeof value);
    CheckWholeNumberReadsAsItself(n);
    CheckRoundHalfEven(value);
    CheckRoundHalfEven(static_cast<double>(n) / 1024.0);
    CheckColour(text, head[0], head[1], head[2]);
    return 0;
}
