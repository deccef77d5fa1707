#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

// Qt's text and the program's UTF-8 turn into each other without loss, beyond the Basic
// Multilingual Plane too.
TEST(TextCodec, RoundTripsUtf8) {
    for (const char* text :
         {"", "ECHO.Hello", "caf\xC3\xA9 \xE2\x82\xAC", "\xD0\x94\xD0\xBE\xD0\xBC",
          "\xE9\x9F\xB3\xE6\xA5\xBD.wav", "\xF0\x9F\x8E\xB5 x"}) {
        EXPECT_EQ(FromQString(ToQString(text)), text);
    }
    EXPECT_EQ(ToQString("\xCE\xA9mega\xE2\x86\x92x \xC3\xA9"), QString::fromUtf8("Ωmega→x é"));
    std::string pieces = "x";
    const QString text = QString::fromUtf8("Привет мир");
    AppendFromQString(pieces, QStringView(text).left(3));
    AppendFromQString(pieces, QStringView(text).mid(3));
    EXPECT_EQ(pieces, "x" + text.toStdString());
}

// The check reads sixteen bytes at a time: every byte value at every place of two blocks and of
// the tail that follows the last whole block.
TEST(TextCodec, FindsTheBytesBeyondAscii) {
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < 35; ++at) {
            std::string text(35, 'a');
            text[at] = static_cast<char>(b);
            EXPECT_EQ(HasNonAsciiBytes(text), b >= 0x80) << b << " at " << at;
        }
    }
    EXPECT_FALSE(HasNonAsciiBytes(""));
}

// Items convert one by one as ToQString converts them, whether or not the code pages differ in
// them, and come out after what the list already held.
TEST(SharedItemStrings, ConvertsEachItemAsGathered) {
    const struct {
        std::vector<std::string> items;
        QStringList strings;
    } cases[] = {
        {{"one", "", "two"}, {"one", "", "two"}},
        {{"caf\xC3\xA9", "\xE2\x82\xACx", "\xD0\x94\xD0\xBE\xD0\xBC 16 bytes or more"},
         {QString::fromUtf8("café"), QString::fromUtf8("€x"),
          QString::fromUtf8("Дом 16 bytes or more")}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SharedItemStrings items;
        for (const std::string& item : c.items) items.Append(item);
        EXPECT_EQ(items.Count(), c.items.size());
        QStringList strings{"before"};
        items.MoveInto(strings);
        EXPECT_EQ(strings, QStringList{"before"} + c.strings);
        EXPECT_EQ(items.Count(), 0U);
        for (const QString& string : strings) EXPECT_EQ(string.utf16()[string.size()], u'\0');
    }
}

// ASCII items are widened sixteen bytes at a time and the rest as one last, overlapping block:
// every length around those blocks, and each again with a character beyond ASCII at its start
// or its end, which the widening must notice and leave to the full conversion.
TEST(SharedItemStrings, WidensAsciiItemsOfEveryLength) {
    SharedItemStrings items;
    QStringList expected;
    for (std::size_t length = 0; length <= 50; ++length) {
        std::string item;
        for (std::size_t i = 0; i < length; ++i) {
            item += static_cast<char>(' ' + (length * 31 + i * 7) % 95);
        }
        for (const std::string& variant :
             {item, "\xC3\xA9" + item, item + "\xE2\x82\xAC", item + "\xF0\x9F\x8E\xB5"}) {
            items.Append(variant);
            expected.push_back(QString::fromUtf8(variant));
        }
    }
    QStringList strings;
    items.MoveInto(strings);
    ASSERT_EQ(strings.size(), expected.size());
    for (qsizetype i = 0; i < strings.size(); ++i) EXPECT_EQ(strings[i], expected[i]) << i;
}

// The block grows while items come, many times over its first size, and a new block starts
// after each hand-over; Clear drops what was not handed out.
TEST(SharedItemStrings, GrowsAndStartsAfreshAfterEachHandOver) {
    SharedItemStrings items;
    items.Append("dropped");
    items.Clear();
    EXPECT_EQ(items.Count(), 0U);
    EXPECT_EQ(items.Characters(), 0U);
    QStringList strings;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10000; ++i) items.Append("item " + std::to_string(round * 10000 + i));
        items.MoveInto(strings);
    }
    ASSERT_EQ(strings.size(), 30000);
    for (int i = 0; i < 30000; ++i) ASSERT_EQ(strings[i], QString("item %1").arg(i));
}

// The strings share their block, yet each behaves as a string of its own: a change to one
// leaves the others as they were, and the last one left may grow in the block's room without
// touching what the others held.
TEST(SharedItemStrings, SharedStringsStayIndependent) {
    QString kept;
    QStringList strings;
    {
        SharedItemStrings items;
        for (const char* item : {"alpha", "beta", "gamma"}) items.Append(item);
        items.MoveInto(strings);
    }
    strings[0] += " changed";
    strings[1].replace(0, 1, "B");
    EXPECT_EQ(strings, (QStringList{"alpha changed", "Beta", "gamma"}));
    kept = strings[2];
    strings.clear();
    EXPECT_EQ(kept, "gamma");
    kept.append(QString(100, u'x'));
    EXPECT_EQ(kept, "gamma" + QString(100, u'x'));
    kept.prepend("<");
    EXPECT_EQ(kept.left(6), "<gamma");
}

// HandOut lets take copy what it keeps, then drops the list's own references at once: what take
// kept stays whole whichever way it kept it, and a take that fails leaves nothing behind. (The
// sanitized build checks that each block is freed exactly once.)
TEST(SharedItemStrings, HandedOutStringsStayWholeHoweverTheyAreKept) {
    QStringList copied;
    QStringList list;
    QString one;
    {
        SharedItemStrings items;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100; ++i) items.Append("item " + std::to_string(round * 100 + i));
            items.HandOut([&](const QStringList& strings) {
                ASSERT_EQ(strings.size(), 100);
                if (round == 0) {
                    for (const QString& string : strings) copied.push_back(string);
                } else if (round == 1) {
                    list = strings;
                } else {
                    one = strings[42];
                }
            });
            EXPECT_EQ(items.Count(), 0U);
        }
        items.Append("thrown away");
        EXPECT_THROW(items.HandOut([](const QStringList&) { throw std::runtime_error("no"); }),
                     std::runtime_error);
        EXPECT_EQ(items.Count(), 0U);
        items.Append("after");
        QStringList after;
        items.HandOut([&](const QStringList& strings) { after = strings; });
        EXPECT_EQ(after, QStringList{"after"});
    }
    ASSERT_EQ(copied.size(), 100);
    ASSERT_EQ(list.size(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(copied[i], QString("item %1").arg(i));
        EXPECT_EQ(list[i], QString("item %1").arg(100 + i));
    }
    EXPECT_EQ(one, "item 242");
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
