#include "editor/editor_text.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(EditorText, RoundTripsThroughTheWidgetWithEveryLineEndKept) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string cases[] = {
        "",           "a\r\nb", "a\r\n",      "\r\n", "one\nline\r\ntwo",
        "a\r\n\r\nb", "\n",     "a\rb\r\r\n", all,    "x\r\n" + all,
    };
    QsciScintilla editor;
    editor.setUtf8(true);
    for (const std::string& text : cases) {
        SetEditorBytes(editor, text);
        EXPECT_EQ(EditorBytes(editor), text);
        EXPECT_FALSE(editor.isUndoAvailable()) << "a text set is no step to undo";
    }
    // Appending leaves no undo step either, also into a read-only editor.
    SetEditorBytes(editor, "a");
    editor.setReadOnly(true);
    AppendEditorBytes(editor, "\r\nb\xE2\x82\xAC");
    EXPECT_EQ(EditorBytes(editor), "a\r\nb\xE2\x82\xAC");
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_FALSE(editor.isUndoAvailable());
    // Typed text comes out as its UTF-8.
    editor.setReadOnly(false);
    editor.setText(QString::fromUtf8("a\u4E2D\U0001F600\u00E9"));
    EXPECT_EQ(EditorBytes(editor), "a\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9");
}

// A lone CR or LF breaks the line on screen, but a run and the check count only CR LF lines:
// the two numberings map onto each other both ways.
TEST(EditorText, MapsScriptLinesToTheLinesOnScreen) {
    QsciScintilla editor;
    editor.setUtf8(true);
    SetEditorBytes(editor, "one\na\r\ntwo\r\nthree\rb\nc\r\n\r\nsix");
    EXPECT_EQ(editor.lines(), 8);
    EXPECT_EQ(ScriptLineCount(editor), 5);
    const std::int64_t scriptLineOf[] = {1, 1, 2, 3, 3, 3, 4, 5};
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(ScriptLineOfWidgetLine(editor, line), scriptLineOf[line]) << line;
    }
    const int widgetLineOf[] = {0, 0, 2, 3, 6, 7, 7};  // script lines 0 to 6, clamped
    for (std::int64_t script = 0; script <= 6; ++script) {
        EXPECT_EQ(WidgetLineOfScriptLine(editor, script), widgetLineOf[script]) << script;
    }
    const ScriptLineSpan span = ScriptLineAround(editor, 4);
    EXPECT_EQ(span.firstLine, 3);
    EXPECT_EQ(span.lastLine, 5);
    const ScriptLineText line(WidgetText(editor), span.start, span.end);
    EXPECT_EQ(line.Bytes(), "threebc");
    EXPECT_EQ(line.PositionOf(0), span.start);
    EXPECT_EQ(line.PositionOf(5), span.start + 6) << "after the lone CR";
    EXPECT_EQ(line.PositionOf(6), span.start + 8) << "after the lone LF";
    EXPECT_EQ(line.PositionOf(7), span.end);
}

}  // namespace
}  // namespace corvelle
