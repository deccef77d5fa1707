#pragma once
#include <array>
#include <string>
#include <string_view>

namespace corvelle {

namespace detail {

constexpr char UpperCase1252Of(unsigned char u) {
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    switch (u) {
        case 0x9A:
            return static_cast<char>(0x8A);  // s caron
        case 0x9C:
            return static_cast<char>(0x8C);  // oe
        case 0x9E:
            return static_cast<char>(0x8E);  // z caron
        case 0xFF:
            return static_cast<char>(0x9F);  // y diaeresis
        default:
            return static_cast<char>(u);
    }
}

// Every line a run carries out is matched through this, so a byte is upper-cased by one look-up.
inline constexpr std::array<char, 256> kUpperCase1252 = [] {
    std::array<char, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = UpperCase1252Of(static_cast<unsigned char>(i));
    return table;
}();

}  // namespace detail

// Upper case in the Windows-1252 code page, accented letters included.
inline char UpperCase1252(char c) {
    return detail::kUpperCase1252[static_cast<unsigned char>(c)];
}
std::string UpperCase1252(std::string_view text);

// True when the last characters of text, in upper case, equal the (upper-case) suffix.
bool EndsWithUpper(std::string_view text, std::string_view upperSuffix);

}  // namespace corvelle
