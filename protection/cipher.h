#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace corvelle {

// The character-shift cipher of protected files. Each character is shifted up by the code of
// the key letter at its position; the key starts again at its first letter with every call.
// This hides a script from casual reading and nothing more: the key is part of the program.

inline constexpr std::size_t kCipherKeyLength = 20;

struct CipherKey {
    std::array<unsigned char, kCipherKeyLength> letters{};
};

// True for exactly 20 letters A to Z: keeps enciphered codes at 65 or above.
constexpr bool IsValidCipherKey(std::string_view letters) {
    if (letters.size() != kCipherKeyLength) return false;
    for (const char c : letters) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

// letters must pass IsValidCipherKey.
CipherKey MakeCipherKey(std::string_view letters);

// The key this build was configured with.
const CipherKey& BuiltInCipherKey();

struct EncipherResult {
    std::string text;                          // as long as the input; empty when failedAt is set
    std::size_t failedAt = std::string::npos;  // first character that cannot be enciphered
    bool ok() const { return failedAt == std::string::npos; }
};

struct DecipherResult {
    std::string text;         // cut before the first deciphered "#"
    std::size_t dropped = 0;  // characters that deciphered out of range and were left out
};

// A character can be enciphered where its code plus the key letter's is at most 255: codes up
// to 165 everywhere, 191 and above nowhere.
EncipherResult EncryptText(std::string_view text, const CipherKey& key = BuiltInCipherKey());
DecipherResult DecryptText(std::string_view text, const CipherKey& key = BuiltInCipherKey());

}  // namespace corvelle
