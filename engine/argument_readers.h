#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/output_surface.h"

namespace corvelle {

// The text before the first comma; the whole text when it has none.
std::string FirstArgument(std::string_view text);
// The text after the first comma, further commas included; empty when it has none.
std::string SecondArgument(std::string_view text);

// The leading-number rule: blanks, tabs and line feeds are ignored anywhere; an optional sign,
// digits with at most one decimal point and an optional exponent (E or D) are read up to the
// first character that cannot continue the number; &H and &O introduce hexadecimal and octal
// integers; no digit gives 0.
double ReadLeadingNumber(std::string_view text);

// A whole text read as one number, blanks around it allowed; nothing when it is not a number.
std::optional<double> ReadWholeNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double value);

struct ColourArgument {
    ColourValue value = 0;
    bool negative = false;  // a field read below zero: the colour cannot be built
};

// The three 3-character colour fields at offsets 0, 4 and 8 of the argument.
ColourArgument ReadColourArgument(std::string_view argument);

}  // namespace corvelle
