#include "protection/cipher.h"

#include <algorithm>

#include "protection/cipher_key.h"

namespace corvelle {

namespace {

constexpr int kHighestCode = 255;
constexpr unsigned char kEndMark = '#';

static_assert(IsValidCipherKey(kBuiltInCipherLetters), "CORVELLE_CIPHER_KEY is not 20 letters");

// Both directions run over blocks of four key lengths (a whole number of vector registers) with
// no branch inside, so that the compiler vectorises them; a block that went wrong, and the
// short tail, are done again one character at a time.
constexpr std::size_t kBlock = 4 * kCipherKeyLength;
using BlockKey = std::array<unsigned char, kBlock>;

BlockKey Repeated(const CipherKey& key) {
    BlockKey block{};
    for (std::size_t i = 0; i < kBlock; ++i) block[i] = key.letters[i % kCipherKeyLength];
    return block;
}

// Enciphers a whole block; false when a character in it passes the range.
bool EncipherBlock(const unsigned char* in, unsigned char* out, const BlockKey& key) {
    unsigned char overflow = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const unsigned char c = static_cast<unsigned char>(in[k] + key[k]);
        overflow |= static_cast<unsigned char>(c < in[k]);
        out[k] = c;
    }
    return overflow == 0;
}

// Deciphers a whole block; false when it holds a character out of range or the end mark.
bool DecipherBlock(const unsigned char* in, unsigned char* out, const BlockKey& key) {
    unsigned char special = 0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const unsigned char d = static_cast<unsigned char>(in[k] - key[k]);
        special |= static_cast<unsigned char>((in[k] < key[k]) | (d == kEndMark));
        out[k] = d;
    }
    return special == 0;
}

}  // namespace

CipherKey MakeCipherKey(std::string_view letters) {
    CipherKey key;
    for (std::size_t i = 0; i < kCipherKeyLength && i < letters.size(); ++i) {
        key.letters[i] = static_cast<unsigned char>(letters[i]);
    }
    return key;
}

const CipherKey& BuiltInCipherKey() {
    static const CipherKey key = MakeCipherKey(kBuiltInCipherLetters);
    return key;
}

EncipherResult EncryptText(std::string_view text, const CipherKey& key) {
    EncipherResult result;
    result.text.resize(text.size());
    const BlockKey blockKey = Repeated(key);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* out = reinterpret_cast<unsigned char*>(result.text.data());
    std::size_t i = 0;
    while (i + kBlock <= text.size() && EncipherBlock(in + i, out + i, blockKey)) i += kBlock;
    // Blocks start at a key boundary, so the key position is i modulo the key length.
    for (; i < text.size(); ++i) {
        const int c = in[i] + key.letters[i % kCipherKeyLength];
        if (c > kHighestCode) {
            result.text.clear();
            result.failedAt = i;
            return result;
        }
        out[i] = static_cast<unsigned char>(c);
    }
    return result;
}

DecipherResult DecryptText(std::string_view text, const CipherKey& key) {
    DecipherResult result;
    result.text.resize(text.size());
    const BlockKey blockKey = Repeated(key);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* out = reinterpret_cast<unsigned char*>(result.text.data());
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + kBlock <= text.size() && DecipherBlock(in + i, out + kept, blockKey)) {
            i += kBlock;
            kept += kBlock;
            continue;
        }
        const std::size_t end = std::min(i + kBlock, text.size());
        for (; i < end; ++i) {
            const int d = in[i] - key.letters[i % kCipherKeyLength];
            // A dropped character still uses up its key letter, so the rest stays in step.
            if (d < 0) {
                ++result.dropped;
            } else if (d == kEndMark) {
                result.text.resize(kept);
                return result;
            } else {
                out[kept++] = static_cast<unsigned char>(d);
            }
        }
    }
    result.text.resize(kept);
    return result;
}

}  // namespace corvelle
