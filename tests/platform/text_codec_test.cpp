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

// The check reads sixteen bytes at a time: every byte value at every place of two blocks and of
// the tail that follows the last whole block.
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

// A text of items end to end converts item by item, whether or not the code pages differ in it.
TEST(TextCodec, ConvertsItemsLaidEndToEnd) {
    const struct {
        std::string bytes;
        std::vector<std::size_t> ends;
        QStringList items;
    } cases[] = {
        {"onetwo", {3, 3, 6}, {"one", "", "two"}},
        {"caf\xE9\x80x", {4, 6}, {QString::fromUtf8("café"), QString::fromUtf8("€x")}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        QStringList strings{"before"};
        AppendQStrings(strings, c.bytes, c.ends);
        EXPECT_EQ(strings, QStringList{"before"} + c.items) << c.bytes;
    }
}

// Latin-1 items are widened sixteen bytes at a time and the rest as one last, overlapping block:
// every length around those blocks, with bytes from the whole Latin-1 range.
TEST(TextCodec, WidensLatin1ItemsOfEveryLength) {
    std::string bytes;
    std::vector<std::size_t> ends;
    QStringList expected;
    for (std::size_t length = 0; length <= 50; ++length) {
        std::string item;
        for (std::size_t i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>((length * 31 + i * 7) % 224);
            item += static_cast<char>(b < 0x80 ? b : b + 0x20);  // skip 0x80 to 0x9F
        }
        bytes += item;
        ends.push_back(bytes.size());
        expected.push_back(QString::fromLatin1(item.data(), static_cast<qsizetype>(length)));
    }
    QStringList strings;
    AppendQStrings(strings, bytes, ends);
    ASSERT_EQ(strings.size(), expected.size());
    for (qsizetype i = 0; i < strings.size(); ++i) EXPECT_EQ(strings[i], expected[i]) << i;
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
