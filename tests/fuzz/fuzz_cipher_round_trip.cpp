// EncryptText then DecryptText: any text in the enciphering range comes back, cut at its first
// "#"; a text beyond the range is refused at its first character that cannot be enciphered.

#include <cstdint>
#include <string>

#include "protection/cipher.h"
#include "tests/fuzz/fuzz_check.h"

namespace corvelle::fuzz {
namespace {

unsigned KeyLetter(std::size_t position) {
    return BuiltInCipherKey().letters[position % kCipherKeyLength];
}

std::size_t FirstBeyondTheRange(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) + KeyLetter(i) > 255) return i;
    }
    return std::string::npos;
}

// The same bytes brought into the range: each code modulo what its key letter allows.
std::string IntoTheRange(std::string_view text) {
    std::string inRange(text);
    for (std::size_t i = 0; i < inRange.size(); ++i) {
        const unsigned limit = 256 - KeyLetter(i);
        inRange[i] = static_cast<char>(static_cast<unsigned char>(inRange[i]) % limit);
    }
    return inRange;
}

}  // namespace
}  // namespace corvelle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    const std::string_view input = fuzz::Bytes(data, size);
    const EncipherResult raw = EncryptText(input);
    FUZZ_CHECK(raw.failedAt == fuzz::FirstBeyondTheRange(input));

    const std::string text = fuzz::IntoTheRange(input);
    const EncipherResult secret = EncryptText(text);
    FUZZ_CHECK(secret.ok());
    FUZZ_CHECK(secret.text.size() == text.size());
    FUZZ_CHECK(secret.text.find_first_of("\r\n") == std::string::npos);
    const DecipherResult plain = DecryptText(secret.text);
    FUZZ_CHECK(plain.dropped == 0);
    FUZZ_CHECK(plain.text == text.substr(0, text.find('#')));
    return 0;
}
