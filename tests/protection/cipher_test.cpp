#include "protection/cipher.h"

#include <gtest/gtest.h>

#include <string>

namespace corvelle {
namespace {

// A key of the tests' own, so that the vectors hold whatever key the build was given.
const CipherKey kKey = MakeCipherKey("QWERTYUIOPASDFGHJKLZ");

struct Vector {
    std::string plain;
    std::string enciphered;
};

// Worked out by hand from the key: each code plus the key letter at its place.
const Vector kVectors[] = {
    {"", ""},
    {"ECHO.Hi", "\x96\x9A\x8D\xA1\x82\xA1\xBE"},
    // 21 characters: the 21st ("U", 85) takes the first key letter ("Q", 81) again.
    {"ABCDEFGHIJKLMNOPQRSTU",
     "\x92\x99\x88\x96\x99\x9F\x9C\x91\x98\x9A\x8C\x9F\x91\x94\x96\x98\x9B\x9D\x9F\xAE\xA6"},
    {";RUNPSW=", "\x8C\xA9\x9A\xA0\xA4\xAC\xAC\x86"},
    // CR and LF become "d" and "O": no line break is left in an enciphered line.
    {"a\r\nb", "\xB2\x64\x4F\xB4"},
};

TEST(Cipher, GoldenVectorsBothWays) {
    for (const Vector& v : kVectors) {
        const EncipherResult enciphered = EncryptText(v.plain, kKey);
        EXPECT_TRUE(enciphered.ok()) << v.plain;
        EXPECT_EQ(enciphered.text, v.enciphered) << v.plain;
        const DecipherResult deciphered = DecryptText(v.enciphered, kKey);
        EXPECT_EQ(deciphered.text, v.plain);
        EXPECT_EQ(deciphered.dropped, 0u);
    }
}

TEST(Cipher, EveryCallStartsWithTheFirstKeyLetter) {
    ASSERT_TRUE(EncryptText("a long first text that moves the key on", kKey).ok());
    EXPECT_EQ(EncryptText("ECHO.Hi", kKey).text, kVectors[1].enciphered);
    // Enciphered after another text in one call, the same letters come out differently.
    EXPECT_NE(EncryptText("xECHO.Hi", kKey).text.substr(1), kVectors[1].enciphered);
    EXPECT_EQ(DecryptText(kVectors[1].enciphered, kKey).text, "ECHO.Hi");
}

// Every code at every key position, with this build's key and the tests' own: what fits the
// range comes back unchanged, what does not is refused at exactly its place.
TEST(Cipher, RoundTripOverTheWholeRangeAtEveryPosition) {
    for (const CipherKey* key : {&kKey, &BuiltInCipherKey()}) {
        for (std::size_t position = 0; position < kCipherKeyLength; ++position) {
            for (int code = 0; code <= 255; ++code) {
                if (code == '#') continue;
                const std::string text = std::string(position, 'a') + static_cast<char>(code) + "z";
                const EncipherResult enciphered = EncryptText(text, *key);
                if (code + key->letters[position] > 255) {
                    EXPECT_EQ(enciphered.failedAt, position) << code << " at " << position;
                    EXPECT_TRUE(enciphered.text.empty());
                    continue;
                }
                ASSERT_TRUE(enciphered.ok()) << code << " at " << position;
                EXPECT_EQ(enciphered.text.size(), text.size());
                EXPECT_GE(static_cast<unsigned char>(enciphered.text[position]), 65);
                const DecipherResult back = DecryptText(enciphered.text, *key);
                EXPECT_EQ(back.text, text) << code << " at " << position;
                EXPECT_EQ(back.dropped, 0u);
            }
        }
    }
}

TEST(Cipher, Code165AlwaysFitsAnd191NeverDoes) {
    for (const CipherKey* key : {&kKey, &BuiltInCipherKey()}) {
        EXPECT_TRUE(EncryptText(std::string(45, '\xA5'), *key).ok());
        for (std::size_t position = 0; position < 2 * kCipherKeyLength; ++position) {
            for (const char code : {'\xBF', '\xFF'}) {
                EXPECT_EQ(EncryptText(std::string(position, 'a') + code, *key).failedAt, position);
            }
        }
    }
    // 166 fits under a low key letter ("Q" at 1) but not under "Z" (at 20).
    EXPECT_TRUE(EncryptText("\xA6", kKey).ok());
    EXPECT_EQ(EncryptText(std::string(19, 'a') + "\xA6", kKey).failedAt, 19u);
}

TEST(Cipher, TheFirstHashEndsTheDecipheredText) {
    const struct {
        std::string plain;
        std::string back;
    } cases[] = {
        {"ab#cd#e", "ab"},
        {"#ECHO.x", ""},
        {"ECHO.x\r\n#", "ECHO.x\r\n"},
    };
    for (const auto& c : cases) {
        const EncipherResult enciphered = EncryptText(c.plain, kKey);
        ASSERT_TRUE(enciphered.ok());
        EXPECT_EQ(enciphered.text.size(), c.plain.size());
        EXPECT_EQ(DecryptText(enciphered.text, kKey).text, c.back) << c.plain;
    }
}

// A character below its key letter is dropped; the key still moves on, so what follows is
// deciphered in step.
TEST(Cipher, OutOfRangeCharactersAreDroppedAndCounted) {
    std::string enciphered = EncryptText("ABCDEFGHIJKLMNOPQRSTUVWXY", kKey).text;
    enciphered[2] = '\x01';
    enciphered[21] = ' ';
    const DecipherResult back = DecryptText(enciphered, kKey);
    EXPECT_EQ(back.text, "ABDEFGHIJKLMNOPQRSTUWXY");
    EXPECT_EQ(back.dropped, 2u);

    // A plain script read as enciphered: drops up to the place where it deciphers to "#".
    const DecipherResult plain = DecryptText("ECHO.Hello world.", kKey);
    EXPECT_EQ(plain.text, "\x03\x10");
    EXPECT_EQ(plain.dropped, 5u);
}

TEST(Cipher, KeysAreTwentyLettersAToZ) {
    EXPECT_TRUE(IsValidCipherKey("QWERTYUIOPASDFGHJKLZ"));
    for (const char* bad :
         {"", "QWERTYUIOPASDFGHJKL", "QWERTYUIOPASDFGHJKLZX", "QWERTYUIOPASDFGHJKLz",
          "QWERTYUIOPASDFGHJKL@", "QWERTYUIOPASDFGHJKL["}) {
        EXPECT_FALSE(IsValidCipherKey(bad)) << bad;
    }
}

}  // namespace
}  // namespace corvelle
