#include "engine/argument_readers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace corvelle {

std::string FirstArgument(std::string_view text) {
    return std::string(text.substr(0, text.find(',')));
}

std::string SecondArgument(std::string_view text) {
    const auto comma = text.find(',');
    return comma == std::string_view::npos ? std::string() : std::string(text.substr(comma + 1));
}

namespace {

std::string WithoutBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') result += c;
    }
    return result;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// 16 for a text that starts with &H, 8 for &O (either letter case), 0 for any other text.
int RadixPrefix(std::string_view s) {
    if (s.size() < 2 || s[0] != '&') return 0;
    if (s[1] == 'h' || s[1] == 'H') return 16;
    if (s[1] == 'o' || s[1] == 'O') return 8;
    return 0;
}

// &H and &O numbers: 16-bit when they fit four (hex) digits, as the classic reader does.
double ReadRadixInteger(std::string_view digits, int radix) {
    std::uint64_t value = 0;
    std::size_t count = 0;
    for (char c : digits) {
        const int d = DigitValue(c);
        if (d >= radix) break;
        value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (++count > 22 || value > 0xFFFFFFFFull) return 0.0;  // overflow: not a number
    }
    if (value <= 0xFFFF && (radix == 16 ? count <= 4 : value <= 0xFFFF)) {
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    }
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Length of the longest prefix of s that forms a decimal number; 0 when it holds no digit.
std::size_t DecimalPrefixLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && IsDigit(s[i])) ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, digits = true;
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The decimal power of the leading digit of a number text (sign, digits, point, exponent),
// saturated far beyond the range of a double.
long DecimalMagnitude(std::string_view number) {
    constexpr long kFar = 100000;
    long magnitude = 0;
    long zerosAfterPoint = 0;
    bool seenPoint = false;
    bool seenNonZero = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (IsDigit(c) && !seenNonZero) {
            if (c != '0') {
                seenNonZero = true;
                magnitude = seenPoint ? -(zerosAfterPoint + 1) : 0;
            } else if (seenPoint) {
                ++zerosAfterPoint;  // zeros after the point count down
            }
        } else if (IsDigit(c) && !seenPoint) {
            magnitude = std::min(magnitude + 1, kFar);
        }
    }
    long exponent = 0;
    bool negativeExponent = false;
    for (++i; i < number.size(); ++i) {
        if (number[i] == '-') negativeExponent = true;
        if (IsDigit(number[i])) exponent = std::min(exponent * 10 + (number[i] - '0'), kFar);
    }
    return magnitude + (negativeExponent ? -exponent : exponent);
}

// Read the same in every locale: std::strtod would stop at "." where the decimal point is ",".
double ParseDecimal(std::string_view number) {
    std::string copy(number);
    for (char& c : copy) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    const char* first = copy.data();
    const char* last = first + copy.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc::result_out_of_range) return value;
    // Out of range: too large is infinite, too small is zero, as the classic reader has it.
    const double magnitude = DecimalMagnitude(copy) > 0 ? HUGE_VAL : 0.0;
    return copy.front() == '-' ? -magnitude : magnitude;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
    const std::string s = WithoutBlanks(text);
    if (const int radix = RadixPrefix(s))
        return ReadRadixInteger(std::string_view(s).substr(2), radix);
    const std::size_t length = DecimalPrefixLength(s);
    return length == 0 ? 0.0 : ParseDecimal(std::string_view(s).substr(0, length));
}

std::optional<double> ReadWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const std::string_view core = text.substr(first, last - first + 1);
    if (core.size() >= 2 && core[0] == '&') {
        const int radix = RadixPrefix(core);
        if (radix == 0 || core.size() == 2) return std::nullopt;
        for (char c : core.substr(2)) {
            if (DigitValue(c) >= radix) return std::nullopt;
        }
        return ReadRadixInteger(core.substr(2), radix);
    }
    const std::size_t length = DecimalPrefixLength(core);
    if (length == 0 || length != core.size()) return std::nullopt;
    const double value = ParseDecimal(core);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5) return down + 1.0;
    if (fraction < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

namespace {

// One colour field: its leading number, rounded, above 255 counting as 255.
long ReadColourField(std::string_view argument, std::size_t offset) {
    const std::string_view field = offset < argument.size() ? argument.substr(offset, 3) : "";
    const double value = RoundHalfEven(ReadLeadingNumber(field));
    if (value > 255.0) return 255;
    return static_cast<long>(value);
}

}  // namespace

ColourArgument ReadColourArgument(std::string_view argument) {
    const long red = ReadColourField(argument, 0);
    const long green = ReadColourField(argument, 4);
    const long blue = ReadColourField(argument, 8);
    ColourArgument result;
    result.negative = red < 0 || green < 0 || blue < 0;
    if (!result.negative) {
        result.value = static_cast<ColourValue>(red + 256 * green + 65536 * blue);
    }
    return result;
}

}  // namespace corvelle
