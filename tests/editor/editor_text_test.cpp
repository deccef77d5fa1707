#include "editor/editor_text.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace corvelle {
namespace {

TEST(EditorText, RoundTripsThroughTheWidget) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') all += static_cast<char>(b);
    }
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

// Raw widget text: U+2029 ends a line, U+2028 is a lone LF; characters outside the code page
// become 0x1A, one for each character, with or without C1 controls elsewhere in the text.
TEST(EditorText, ConvertsEveryKindOfCharacterFromTheWidget) {
    const QString raw = QString::fromUtf8("a?b\u20AC\u2029c\u2028d\u4E2D\U0001F600?\u00E9\u2029");
    const std::string bytes = "a?b\x80\r\nc\nd\x1A\x1A?\xE9\r\n";
    EXPECT_EQ(WidgetRawTextToEditorBytes(raw), bytes);
    // A C1 control that the code page keeps (0x81).
    EXPECT_EQ(WidgetRawTextToEditorBytes(QChar(0x81) + raw), "\x81" + bytes);
    EXPECT_EQ(WidgetRawTextToEditorBytes(QString()), "");
    EXPECT_EQ(WidgetRawTextToEditorBytes(QString(3, QChar(0x2029))), "\r\n\r\n\r\n");
}

// A block becomes the line a run hands over: a lone LF inside is dropped, characters of the code
// page keep their byte. One string serves every line, so nothing of a longer line may be left.
TEST(EditorText, TurnsABlockIntoTheLineARunSees) {
    const struct {
        const char* block;  // UTF-8
        std::string line;
    } cases[] = {
        {"echo.a somewhat longer line than the rest", "echo.a somewhat longer line than the rest"},
        {"caf\u00E9 ok", "caf\xE9 ok"},
        {"a\u2028b", "ab"},
        {"\u20AC 5", "\x80 5"},
        {"", ""},
        {"\u2028", ""},
        {"x\u00FF", "x\xFF"},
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
