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

}  // namespace
}  // namespace corvelle
