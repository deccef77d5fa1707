#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(TextCodec, RoundTripsAllByteValues) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(FromQString(ToQString(all)), all);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(FromQString(ToQString(one)), one) << b;
    }
}

// Every byte value at every place of a text.
TEST(TextCodec, FindsTheBytesWhereTheCodePagesDiffer) {
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < 35; ++at) {
            std::string text(35, 'a');
            text[at] = static_cast<char>(b);
            EXPECT_EQ(HasWindows1252OnlyBytes(text), b >= 0x80 && b <= 0x9F) << b << " at " << at;
        }
    }
    EXPECT_FALSE(HasWindows1252OnlyBytes(""));
}

TEST(TextCodec, MapsTheWindowsRange) {
    EXPECT_EQ(ToQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(ToQString("caf\xE9 \x93x\x94"), QString::fromUtf8("café “x”"));
    EXPECT_EQ(FromQString(QString::fromUtf8("€ é")), "\x80 \xE9");
    // Outside the code page: the substitute character.
    EXPECT_EQ(FromQString(QString::fromUtf8("\u4E2D")), "\x1A");
}

TEST(TextCodec, AppendsPiecesAsTheWholeTextConverts) {
    const QString text = QString::fromUtf8("caf\u00E9 \u20AC\u4E2D\U0001F600 x");
    std::string bytes = "<";
    for (const QStringView piece : {QStringView(text).left(5), QStringView(text).mid(5)}) {
        AppendFromQString(bytes, piece);
    }
    EXPECT_EQ(bytes.substr(1), FromQString(text));
    EXPECT_EQ(bytes, "<caf\xE9 \x80\x1A\x1A x");
}

}  // namespace
}  // namespace corvelle
