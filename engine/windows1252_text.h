#pragma once
#include <string>
#include <string_view>

namespace corvelle {

// Upper case in the Windows-1252 code page, accented letters included.
char UpperCase1252(char c);
std::string UpperCase1252(std::string_view text);

// True when the last characters of text, in upper case, equal the (upper-case) suffix.
bool EndsWithUpper(std::string_view text, std::string_view upperSuffix);

}  // namespace corvelle
