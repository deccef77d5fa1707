#include "engine/script_encoding.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// The first character Windows-1252 lacks, found without converting, at the offset the
// conversion stops at; a byte that is not UTF-8 counts as one.
TEST(ScriptEncoding, FindsTheFirstCharacterWindows1252Lacks) {
    const struct {
        std::string text;
        std::size_t at;
    } cases[] = {
        {"", std::string::npos},
        {"echo.plain ASCII, long enough for whole words", std::string::npos},
        {"caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8 \xC2\x81\xC2\x9D", std::string::npos},
        {"title.\xCE\xA9mega", 6},
        {"echo.0123456789abcdef\xE9\x9F\xB3", 21},
        {"x\xC2\x80", 1},  // U+0080: 0x80 is the euro sign in the code page
        {"\xF0\x9F\x8E\xB5", 0},
        {"ok\xE9", 2},  // not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstOutsideWindows1252(c.text), c.at) << c.text;
        std::string bytes;
        std::size_t failedAt = std::string::npos;
        EXPECT_EQ(Utf8ToWindows1252(c.text, bytes, &failedAt), c.at == std::string::npos);
        EXPECT_EQ(failedAt, c.at) << c.text;
    }
}

TEST(ScriptEncoding, NamesEncodingsCharactersAndLines) {
    for (const char* name : {"Windows-1252", "UTF-8", "UTF-8 with BOM"}) {
        FileEncoding encoding{ScriptEncoding::kUtf8, true};
        ASSERT_TRUE(EncodingNamed(name, encoding)) << name;
        EXPECT_EQ(EncodingName(encoding), name);
    }
    FileEncoding unchanged{ScriptEncoding::kUtf8, false};
    EXPECT_FALSE(EncodingNamed("windows-1252", unchanged));
    EXPECT_EQ(EncodingName(unchanged), "UTF-8");
    EXPECT_EQ(CharacterCode("\xCE\xA9"), "U+03A9");
    EXPECT_EQ(CharacterCode("\xF0\x9F\x8E\xB5"), "U+1F3B5");
    EXPECT_EQ(CharacterCode("\x9D"), "byte 0x9D");
    const std::string text = "a\r\nb\nc\r\n\r\nd\xCE\xA9";
    EXPECT_EQ(LineOfOffset(text, 0), 1U);
    EXPECT_EQ(LineOfOffset(text, text.find('c')), 2U);  // a lone LF ends no line
    EXPECT_EQ(LineOfOffset(text, text.find('d')), 4U);
    EXPECT_EQ(Utf8CharacterAt(text, text.find('\xCE')), "\xCE\xA9");
    EXPECT_EQ(Utf8CharacterAt("\xE9x", 0), "\xE9");
}

}  // namespace
}  // namespace corvelle
