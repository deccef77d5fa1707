#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include "engine/script_encoding.h"

namespace corvelle {
namespace {

// Qt's text and the program's UTF-8 turn into each other without loss, beyond the Basic
// Multilingual Plane too.
TEST(TextCodec, RoundTripsUtf8) {
    for (const char* text :
         {"", "ECHO.Hello", "caf\xC3\xA9 \xE2\x82\xAC", "\xD0\x94\xD0\xBE\xD0\xBC",
          "\xE9\x9F\xB3\xE6\xA5\xBD.wav", "\xF0\x9F\x8E\xB5 x",
          // U+FEFF leading a text is a character like any other, not a mark to drop.
          "\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xB7\xBB", "\xEF\xBB\xBF\xEF\xBB\xBFx"}) {
        EXPECT_EQ(FromQString(ToQString(text)), text);
    }
    EXPECT_EQ(ToQString("\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + 'x');
    EXPECT_EQ(ToQString("\xCE\xA9mega\xE2\x86\x92x \xC3\xA9"), QString::fromUtf8("Ωmega→x é"));
}

// The program's own Windows-1252 table reads every byte as the system's converter does, and
// gives every byte back.
TEST(TextCodec, Windows1252ReadsAsTheSystemConverterReadsIt) {
    QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Windows1252ToUtf8(byte);
        EXPECT_EQ(ToQString(utf8), QString(decoder.decode(QByteArray(byte.data(), 1)))) << b;
        std::string back;
        EXPECT_TRUE(Utf8ToWindows1252(utf8, back)) << b;
        EXPECT_EQ(back, byte) << b;
    }
}

TEST(TextCodec, AppendsPiecesAsTheWholeTextConverts) {
    const QString text = QString::fromUtf8("caf\u00E9 \u20AC\u4E2D\U0001F600 x");
    std::string bytes = "<";
    for (const QStringView piece : {QStringView(text).left(5), QStringView(text).mid(5)}) {
        AppendFromQString(bytes, piece);
    }
    EXPECT_EQ(bytes.substr(1), FromQString(text));
    EXPECT_EQ(bytes, "<caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80 x");
}

}  // namespace
}  // namespace corvelle
