/*
 * Upper-cases text byte for byte, so its length stays the same and a suffix can be compared by
 * position.
 */
#include "engine/windows1252_text.h"

namespace corvelle {

std::string UpperCase1252(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = UpperCase1252(c);
    return result;
}

bool EndsWithUpper(std::string_view text, std::string_view upperSuffix) {
    // Without this test the unsigned subtraction below would wrap round.
    if (text.size() < upperSuffix.size()) return false;
    return UpperCase1252(text.substr(text.size() - upperSuffix.size())) == upperSuffix;
}

}  // namespace corvelle
