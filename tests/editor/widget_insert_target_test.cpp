#include "editor/widget_insert_target.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include "editor/code_editor.h"
#include "editor/editor_text.h"

namespace corvelle {
namespace {

// Editor states written with "|" for the caret, or "[" and "]" around a selection (the caret
// at "]"); "\n" separates lines, which the editor ends with CR LF.
void SetState(QsciScintilla& editor, const QString& state) {
    QString text = state;
    text.replace("\n", "\r\n");
    const int open = text.indexOf('[');
    int anchor = open >= 0 ? open : text.indexOf('|');
    text.remove(anchor, 1);
    int position = open >= 0 ? text.indexOf(']') : anchor;
    if (open >= 0) text.remove(position, 1);
    editor.setText(text);
    Sci(editor, QsciScintillaBase::SCI_SETSEL, anchor, position);
}

QString State(const QsciScintilla& editor) {
    QString text = editor.text();
    const int anchor = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETANCHOR));
    const int position = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETCURRENTPOS));
    if (anchor == position) {
        text.insert(position, '|');
    } else {
        text.insert(std::max(anchor, position), position > anchor ? ']' : '[');
        text.insert(std::min(anchor, position), position > anchor ? '[' : ']');
    }
    return text.replace("\r\n", "\n");
}

QString Text(const QsciScintilla& editor) {
    return editor.text().replace("\r\n", "\n");
}

class WidgetInsertTargetTest : public ::testing::Test {
protected:
    WidgetInsertTargetTest() {
        window.setCentralWidget(editor);
        window.statusBar()->addWidget(elsewhere);
        window.show();
    }
    QMainWindow window;
    CodeEditor* editor = new CodeEditor(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);
    WidgetInsertTarget target{window, *editor, *window.statusBar()};
};

TEST_F(WidgetInsertTargetTest, TypingLandsAtTheCaretAndEndsWithTheEndKey) {
    struct Case {
        const char* before;
        const char* text;
        bool lineBreak;
        const char* after;
    };
    const Case cases[] = {
        {"|", "echo.Hello", true, "echo.Hello\n|"},
        {"title.x\n|\ncls.", "echo.Hello", true, "title.x\necho.Hello\n|\ncls."},
        // Inside a line the rest of it moves to the next line, and the caret ends there.
        {"abc|def", "echo.Hello", true, "abcecho.Hello\ndef|"},
        // A prefix at the start of a line: no line break, the caret at the line's end.
        {"|echo.hi\nbeep.", "y.", false, "y.echo.hi|\nbeep."},
        {"|echo.hi", ";", false, ";echo.hi|"},
        // A selection is replaced.
        {"echo.[old]\nbeep.", "echo.new", true, "echo.echo.new\n|\nbeep."},
        {"[abc]", "n.", false, "n.|"},
        // A "~" and the other key-notation characters arrive literally, on one line.
        {"|", "run./home/ann/PROGRA~1/a+b^%{x}(1)[2].exe", true,
         "run./home/ann/PROGRA~1/a+b^%{x}(1)[2].exe\n|"},
        // Nothing typed: only the End key.
        {"ab|cd\nef", "", false, "abcd|\nef"},
        {"[ab]cd", "", false, "abcd|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetState(*editor, c.before);
        elsewhere->setFocus();
        target.TypeCommand(c.text, c.lineBreak);
        EXPECT_EQ(State(*editor), QString(c.after));
        EXPECT_EQ(window.focusWidget(), editor);
    }
}

TEST_F(WidgetInsertTargetTest, OneUndoRemovesTheWholeInsertion) {
    SetState(*editor, "|");
    editor->setFocus();
    QTest::keyClicks(editor, "abc");
    target.TypeCommand("echo.Hello", true);
    QTest::keyClicks(editor, "xyz");
    ASSERT_EQ(Text(*editor), "abcecho.Hello\nxyz");
    editor->undo();
    EXPECT_EQ(Text(*editor), "abcecho.Hello\n") << "typing after it is its own step";
    editor->undo();
    EXPECT_EQ(Text(*editor), "abc");
}

TEST_F(WidgetInsertTargetTest, AnArgumentBeyondAsciiIsTypedWhole) {
    SetState(*editor, "|");
    target.TypeCommand("echo.caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9", true);
    EXPECT_EQ(EditorBytes(*editor), "echo.caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\r\n");
}

TEST_F(WidgetInsertTargetTest, AReadOnlyEditorTakesNoKeys) {
    SetState(*editor, "ab|c");
    editor->setReadOnly(true);
    target.TypeCommand("echo.x", true);
    EXPECT_EQ(target.CurrentLine(), "abc");
    target.ReplaceLineEnd(0, "x");
    EXPECT_EQ(Text(*editor), "abc");
}

TEST_F(WidgetInsertTargetTest, TheCaretLineIsReadAndItsEndReplacedAsOneStep) {
    SetState(*editor, "title.x\nY.fcolour.005|.042.255\ncls.");
    EXPECT_EQ(target.CurrentLine(), "Y.fcolour.005.042.255");
    EXPECT_TRUE(target.ReplaceLineEnd(10, "010.020.030"));
    EXPECT_EQ(Text(*editor), "title.x\nY.fcolour.010.020.030\ncls.");
    editor->undo();
    EXPECT_EQ(Text(*editor), "title.x\nY.fcolour.005.042.255\ncls.");

    // A lone LF kept inside a line is part of it.
    SetEditorBytes(*editor, "echo.a\nb\r\nbeep.");
    EXPECT_EQ(target.CurrentLine(), "echo.a\nb");
    EXPECT_TRUE(target.ReplaceLineEnd(5, "c"));
    EXPECT_EQ(EditorBytes(*editor), "echo.c\r\nbeep.");
}

TEST_F(WidgetInsertTargetTest, TheReplacementFollowsTheLineReadAndRefusesAnEditedOne) {
    SetState(*editor, "echo.a\ntimer|.7");
    ASSERT_EQ(target.CurrentLine(), "timer.7");
    // Lines added above it, and the caret moved away, while a dialog was open.
    editor->insertAt("title.x\r\n", 0, 0);
    editor->setCursorPosition(0, 0);
    EXPECT_TRUE(target.ReplaceLineEnd(6, "3"));
    EXPECT_EQ(Text(*editor), "title.x\necho.a\ntimer.3");

    SetState(*editor, "timer|.7");
    ASSERT_EQ(target.CurrentLine(), "timer.7");
    QTest::keyClicks(editor, "5");  // the line itself edited meanwhile
    EXPECT_FALSE(target.ReplaceLineEnd(6, "3"));
    EXPECT_EQ(Text(*editor), "timer5.7");
}

TEST_F(WidgetInsertTargetTest, TheMessageShowsInTheStatusBarAndTheWindowCanBeDisabled) {
    target.ShowStatusMessage("nothing to edit");
    EXPECT_EQ(window.statusBar()->currentMessage(), "nothing to edit");
    target.SetWindowEnabled(false);
    EXPECT_FALSE(window.isEnabled());
    target.SetWindowEnabled(true);
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace
}  // namespace corvelle
