/*
 * Reads the recorded lines back, picked by prefix or joined into one text, and escapes a text so
 * that it fits on one such line. The reads return copies and leave the log as it was.
 */
#include "tests/support/transcript.h"

#include <cstdio>

namespace corvelle::testing {

// The order of the prefixes doesn't matter: lines come out as recorded, and the break keeps a line
// that matches two prefixes from appearing twice. With no prefixes the result is empty.
std::vector<std::string> Transcript::Filter(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> result;
    for (const std::string& line : lines_) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                result.push_back(line);
                break;
            }
        }
    }
    return result;
}

std::string Transcript::Joined() const {
    std::string result;
    for (const std::string& line : lines_) result += line + "\n";
    return result;
}

std::string Quote(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\r':
                result += "\\r";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\t':
                result += "\\t";
                break;
            case '"':
                result += "\\\"";
                break;
            case '\\':
                result += "\\\\";
                break;
            default:
                // Tested unsigned, since a plain char may be signed: byte 0xE9 would then be
                // negative and print as FFFFFFE9 instead of \xE9.
                if (u < 0x20 || u >= 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", u);
                    result += hex;
                } else {
                    result += c;
                }
        }
    }
    return result + "\"";
}

}  // namespace corvelle::testing
