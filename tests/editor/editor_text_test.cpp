#include "editor/editor_text.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "engine/script_encoding.h"

namespace corvelle {
namespace {

// Every character a Windows-1252 file can hold, and some beyond it.
TEST(EditorText, RoundTripsThroughTheWidget) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') all += static_cast<char>(b);
    }
    all = Windows1252ToUtf8(all) +
          "\xD0\x94\xD0\xBE\xD0\xBC \xE9\x9F\xB3\xE6\xA5\xBD \xF0\x9F\x8E\xB5";
    const std::string cases[] = {
        "", "a\r\nb", "a\r\n", "\r\n", "one\nline\r\ntwo", "a\r\n\r\nb", "\n", all, "x\r\n" + all,
    };
    QPlainTextEdit editor;
    for (const std::string& text : cases) {
        SetEditorBytes(editor, text);
        EXPECT_EQ(EditorBytes(editor), text);
    }
}

TEST(EditorText, ShowsEachCrLfLineAsOneBlock) {
    QPlainTextEdit editor;
    SetEditorBytes(editor, "echo.a\nb\r\nbeep.");
    EXPECT_EQ(editor.document()->blockCount(), 2);
}

// Raw widget text: U+2029 ends a line, U+2028 is a lone LF; every other character keeps its
// UTF-8, beyond the code page too, and other characters that start with the separators' first
// byte stay as they are.
TEST(EditorText, ConvertsEveryKindOfCharacterFromTheWidget) {
    const QString raw =
        QString::fromUtf8("a?b\u20AC\u2029c\u2028d\u4E2D\U0001F600?\u00E9\u2029\u2026\u2030");
    const std::string bytes =
        "a?b\xE2\x82\xAC\r\nc\nd\xE4\xB8\xAD\xF0\x9F\x98\x80?\xC3\xA9\r\n\xE2\x80\xA6\xE2\x80\xB0";
    EXPECT_EQ(WidgetRawTextToEditorBytes(raw), bytes);
    // A C1 control that the code page keeps (0x81).
    EXPECT_EQ(WidgetRawTextToEditorBytes(QChar(0x81) + raw), "\xC2\x81" + bytes);
    EXPECT_EQ(WidgetRawTextToEditorBytes(QString()), "");
    EXPECT_EQ(WidgetRawTextToEditorBytes(QString(3, QChar(0x2029))), "\r\n\r\n\r\n");
}

// A block becomes the line a run hands over: a lone LF inside is dropped, every other character
// keeps its UTF-8. One string serves every line, so nothing of a longer line may be left.
TEST(EditorText, TurnsABlockIntoTheLineARunSees) {
    const struct {
        const char* block;  // UTF-8
        std::string line;
    } cases[] = {
        {"echo.a somewhat longer line than the rest", "echo.a somewhat longer line than the rest"},
        {"caf\u00E9 ok", "caf\xC3\xA9 ok"},
        {"\u0414\u043E\u043C\u2028!", "\xD0\x94\xD0\xBE\xD0\xBC!"},
        {"a\u2028b", "ab"},
        {"\u20AC 5", "\xE2\x82\xAC 5"},
        {"", ""},
        {"\u2028", ""},
        {"x\u00FF", "x\xC3\xBF"},
    };
    std::string line = "left over from before";
    for (const auto& c : cases) {
        BlockTextToScriptLine(QString::fromUtf8(c.block), line);
        EXPECT_EQ(line, c.line) << c.block;
        EXPECT_EQ(BlockTextToScriptLine(QString::fromUtf8(c.block)), c.line) << c.block;
    }
}

}  // namespace
}  // namespace corvelle
