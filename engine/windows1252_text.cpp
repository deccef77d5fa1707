#include "engine/windows1252_text.h"

namespace corvelle {

char UpperCase1252(char c) {
    const auto u = static_cast<unsigned char>(c);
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
            return c;
    }
}

std::string UpperCase1252(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = UpperCase1252(c);
    return result;
}

bool EndsWithUpper(std::string_view text, std::string_view upperSuffix) {
    if (text.size() < upperSuffix.size()) return false;
    return UpperCase1252(text.substr(text.size() - upperSuffix.size())) == upperSuffix;
}

}  // namespace corvelle
