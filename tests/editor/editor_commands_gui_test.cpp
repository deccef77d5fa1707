// The editor's own commands in the real main window: the failing line after a check, Go to
// Line, Find and Replace, and a dropped script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "editor/find_bar.h"
#include "editor/form1.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

class EditorCommandsGui : public ::testing::Test {
protected:
    EditorCommandsGui() {
        windows.form1().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows.form1(), testing::kWindowWaitMs));
        windows.form1().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.form1(), testing::kWindowWaitMs));
    }
    CodeEditor& text1() { return *windows.form1().Text1(); }
    int CaretLine() { return static_cast<int>(text1().CaretScriptLine()); }
    int CaretColumn() {
        int line = 0, index = 0;
        text1().getCursorPosition(&line, &index);
        return index;
    }
    void PutCaretAtEnd() { Sci(text1(), QsciScintillaBase::SCI_DOCUMENTEND); }
    FindBar& Find() {
        auto* bar = windows.form1().findChild<FindBar*>("FindBar");
        EXPECT_NE(bar, nullptr);
        return *bar;
    }

    TestProgram windows;
};

std::string ScriptOfLines(int count, int failing) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += "\r\n";
        text += i == failing ? "ECHOS line " + std::to_string(i) : "ECHO.line " + std::to_string(i);
    }
    return text;
}

TEST_F(EditorCommandsGui, TheCaretLandsOnTheFailingLineWhenCheckFailedIsClosed) {
    windows.form1().SetEditorText(ScriptOfLines(60, 3));
    PutCaretAtEnd();
    windows.form1().SyntaxCheck();
    const auto failed = windows.fake.log.Filter({"msgbox 16 \"CHECK FAILED\""});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Error in command line(3)"), std::string::npos) << failed[0];
    EXPECT_EQ(CaretLine(), 3);
    EXPECT_EQ(CaretColumn(), 0);
    EXPECT_FALSE(text1().hasSelectedText());

    // Far down the text, the line is scrolled into view.
    windows.form1().SetEditorText(ScriptOfLines(200, 150));
    windows.form1().SyntaxCheck();
    EXPECT_EQ(CaretLine(), 150);
    const long caret = Sci(text1(), QsciScintillaBase::SCI_GETCURRENTPOS);
    const QPoint at(
        static_cast<int>(Sci(text1(), QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caret)),
        static_cast<int>(Sci(text1(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, caret)));
    EXPECT_TRUE(text1().viewport()->rect().contains(at)) << at.x() << "," << at.y();
}

TEST_F(EditorCommandsGui, TheCheckBeforeARunLandsOnTheFailingLineToo) {
    windows.form1().SetEditorText(ScriptOfLines(5, 4));
    PutCaretAtEnd();
    windows.fake.boxes.answers = {box::kAnswerYes};
    windows.form1().Run();
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 16 \"CHECK FAILED\""}).size(), 1u);
    EXPECT_TRUE(windows.fake.log.Filter({"output.append"}).empty()) << "nothing ran";
    EXPECT_EQ(CaretLine(), 4);

    // A Run that is cancelled checks nothing and leaves the caret alone.
    PutCaretAtEnd();
    windows.fake.boxes.answers = {box::kAnswerCancel};
    windows.form1().Run();
    EXPECT_EQ(CaretLine(), 5);
    // So does a check that passes.
    windows.form1().SetEditorText(ScriptOfLines(5, 0));
    PutCaretAtEnd();
    windows.form1().SyntaxCheck();
    EXPECT_EQ(CaretLine(), 5);
}

TEST_F(EditorCommandsGui, CtrlGGoesToTheLineAskedFor) {
    windows.form1().SetEditorText(ScriptOfLines(40, 0));
    text1().setFocus();
    windows.fake.boxes.inputs = {{true, "25"}};
    QTest::keyClick(&text1(), Qt::Key_G, Qt::ControlModifier);
    const auto asked = windows.fake.log.Filter({"inputbox"});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "inputbox \"Go to Line\" \"Line number (1 to 40):\" \"1\"");
    EXPECT_EQ(CaretLine(), 25);
    EXPECT_EQ(CaretColumn(), 0);

    // What is no number is refused with a message; the caret stays where it was.
    const struct {
        InputBoxAnswer answer;
        int line;
        bool refused;
    } cases[] = {
        {{true, " 7 "}, 7, false},  {{true, "999"}, 40, false}, {{true, "0"}, 1, false},
        {{true, "seven"}, 1, true}, {{false, ""}, 1, false},    {{true, "12.6"}, 12, false},
        {{true, "abc"}, 1, true},   {{true, "nan"}, 1, true},   {{true, "1e400"}, 1, true},
        {{true, ""}, 1, true},
    };
    for (const auto& c : cases) {
        text1().GoToLine(1);
        windows.fake.log.Clear();
        windows.fake.boxes.inputs = {c.answer};
        windows.form1().Action("actGoToLine")->trigger();
        EXPECT_EQ(CaretLine(), c.line) << c.answer.text;
        const auto refusals = windows.fake.log.Filter({"msgbox 48 \"Go to Line\""});
        ASSERT_EQ(refusals.size(), c.refused ? 1u : 0u) << c.answer.text;
        if (c.refused) {
            EXPECT_NE(refusals[0].find(c.answer.text + "\\\" is not a valid line number."),
                      std::string::npos)
                << refusals[0];
        }
    }
}

// A lone LF breaks a line on screen but not in the script: Go to Line, its prompt and the line of
// a failed check all count the script's CR LF lines.
TEST_F(EditorCommandsGui, LinesAreCountedAsTheRunCountsThem) {
    windows.form1().SetEditorText("ECHO.a\nb\r\nECHO.c\nd\ne\r\nECHOS wrong\r\nBEEP.");
    text1().setFocus();
    windows.fake.boxes.inputs = {{true, "3"}};
    windows.form1().Action("actGoToLine")->trigger();
    EXPECT_EQ(windows.fake.log.Filter({"inputbox"}).at(0),
              "inputbox \"Go to Line\" \"Line number (1 to 4):\" \"1\"");
    int line = 0, index = 0;
    text1().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 5) << "the sixth line on screen";
    EXPECT_EQ(CaretLine(), 3);

    PutCaretAtEnd();
    windows.form1().SyntaxCheck();
    const auto failed = windows.fake.log.Filter({"msgbox 16 \"CHECK FAILED\""});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Error in command line(3)"), std::string::npos) << failed[0];
    text1().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 5);
}

TEST_F(EditorCommandsGui, FindIgnoresCaseByDefaultAndGoesRoundTheEnd) {
    windows.form1().SetEditorText("echo.Alpha\r\nECHO.beta\r\nEcho.gamma");
    text1().setFocus();
    QTest::keyClick(&text1(), Qt::Key_F, Qt::ControlModifier);
    FindBar& find = Find();
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(find.accessibleName(), "Find");
    EXPECT_FALSE(find.ReplaceText()->isVisible());
    EXPECT_FALSE(find.MatchCase()->isChecked());
    find.FindText()->setText("ECHO.");

    const auto selected = [this] { return std::make_pair(CaretLine(), text1().selectedText()); };
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(selected(), std::make_pair(1, QString("echo.")));
    windows.form1().Action("actFindNext")->trigger();  // F3
    EXPECT_EQ(selected(), std::make_pair(2, QString("ECHO.")));
    windows.form1().Action("actFindNext")->trigger();
    windows.form1().Action("actFindNext")->trigger();
    EXPECT_EQ(selected(), std::make_pair(1, QString("echo."))) << "round the end";
    windows.form1().Action("actFindPrevious")->trigger();  // Shift+F3
    EXPECT_EQ(selected(), std::make_pair(3, QString("Echo."))) << "round the start";

    find.MatchCase()->setChecked(true);
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(selected(), std::make_pair(2, QString("ECHO.")));
    find.FindText()->setText("nowhere");
    EXPECT_FALSE(find.FindNext());
    EXPECT_EQ(find.Outcome(), "\"nowhere\" was not found.");
    EXPECT_EQ(selected(), std::make_pair(2, QString("ECHO."))) << "the selection stays";
}

TEST_F(EditorCommandsGui, ReplaceChangesTheTextAsOneUndoStep) {
    const std::string text = "echo.cat\r\nTITLE.Cat show\r\necho.concat";
    windows.form1().SetEditorText(text);
    Sci(text1(), QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    text1().setFocus();
    QTest::keyClick(&text1(), Qt::Key_H, Qt::ControlModifier);
    FindBar& find = Find();
    EXPECT_EQ(find.accessibleName(), "Replace");
    EXPECT_TRUE(find.ReplaceText()->isVisible());
    find.FindText()->setText("cat");
    find.ReplaceText()->setText("dog");

    EXPECT_EQ(find.ReplaceAll(), 3);
    EXPECT_EQ(windows.form1().EditorText(), "echo.dog\r\nTITLE.dog show\r\necho.condog");
    EXPECT_FALSE(windows.program.document.documentSaved) << "an edit like any other";
    text1().undo();
    EXPECT_EQ(windows.form1().EditorText(), text) << "one undo step";

    // One at a time: the first Replace finds, the next replaces and finds on.
    text1().GoToLine(1);
    EXPECT_FALSE(find.ReplaceOne());
    EXPECT_EQ(text1().selectedText(), "cat");
    EXPECT_TRUE(find.ReplaceOne());
    EXPECT_EQ(windows.form1().EditorText(), "echo.dog\r\nTITLE.Cat show\r\necho.concat");
    EXPECT_EQ(text1().selectedText(), "Cat");
    text1().undo();
    EXPECT_EQ(windows.form1().EditorText(), text);

    // A replacement that holds the text is not replaced again.
    find.ReplaceText()->setText("CATS");
    EXPECT_EQ(find.ReplaceAll(), 3);
    EXPECT_EQ(windows.form1().EditorText(), "echo.CATS\r\nTITLE.CATS show\r\necho.conCATS");

    // A read-only editor (a paused run) is left as it is, and says why.
    text1().setReadOnly(true);
    find.ReplaceText()->setText("x");
    EXPECT_EQ(find.ReplaceAll(), 0);
    EXPECT_EQ(find.Outcome(), "The script cannot be changed now.");
    EXPECT_FALSE(find.ReplaceOne());
    EXPECT_EQ(find.Outcome(), "The script cannot be changed now.");
    EXPECT_EQ(windows.form1().EditorText(), "echo.CATS\r\nTITLE.CATS show\r\necho.conCATS");
}

// Find compares characters exactly: a no-break space is not a space, and only letter case may
// differ when Match case is off, accented letters included.
TEST_F(EditorCommandsGui, FindMatchesCharactersExactly) {
    windows.form1().SetEditorText(
        "echo.no\xC2\xA0"
        "break\r\necho.no break\r\necho.CAF\xC3\x89");
    FindBar& find = Find();
    text1().GoToLine(1);
    find.FindText()->setText("no break");
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(CaretLine(), 2) << "the no-break space is passed over";
    find.FindText()->setText(QString::fromUtf8("no\u00A0break"));
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(text1().selectedText(), QString::fromUtf8("no\u00A0break"));
    find.FindText()->setText(QString::fromUtf8("caf\u00E9"));
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(CaretLine(), 3);
    find.MatchCase()->setChecked(true);
    EXPECT_FALSE(find.FindNext());

    find.MatchCase()->setChecked(false);
    find.FindText()->setText(" ");
    find.ReplaceText()->setText("_");
    EXPECT_EQ(find.ReplaceAll(), 1);
    EXPECT_EQ(windows.form1().EditorText(),
              "echo.no\xC2\xA0"
              "break\r\necho.no_break\r\necho.CAF\xC3\x89");
}

// A zero-width no-break space (U+FEFF) is a character of the text like any other: a search
// that folds accented letters starts counting at it, not after it.
TEST_F(EditorCommandsGui, FindCountsALeadingZeroWidthNoBreakSpace) {
    windows.form1().SetEditorText(
        "\xEF\xBB\xBF"
        "caf\xC3\xA9 x");
    FindBar& find = Find();
    text1().GoToLine(1);
    find.FindText()->setText(QString::fromUtf8("CAF\u00C9"));
    ASSERT_TRUE(find.FindNext());
    EXPECT_EQ(text1().selectedText(), QString::fromUtf8("caf\u00E9"));
}

// Where a match lies in the window: the rectangle of its text, in the window's coordinates,
// and whether all of it is inside the part of the editor that is shown.
struct MatchPlace {
    QRect rect;
    bool shown = false;
};

MatchPlace PlaceOfSelection(CodeEditor& editor) {
    const long start = Sci(editor, QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = Sci(editor, QsciScintillaBase::SCI_GETSELECTIONEND);
    const auto point = [&editor](long position) {
        return QPoint(
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)),
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)));
    };
    const QRect inViewport(point(start),
                           QPoint(point(end).x(), point(end).y() + editor.LineHeight() - 1));
    const QRect visible = editor.viewport()->rect().adjusted(editor.TextLeft(), 0, 0, 0);
    return {inViewport.translated(editor.viewport()->mapTo(editor.window(), QPoint(0, 0))),
            visible.contains(inViewport)};
}

// The bar takes its room from the editor: a match it finds, or the selection it opens on, is in
// view and never behind it, also on the editor's last lines and far to the right.
TEST_F(EditorCommandsGui, TheFindBarLiesUnderTheEditorAndNeverCoversAMatch) {
    std::string text;
    for (int i = 1; i <= 300; ++i) {
        text += i == 150
                    ? "ECHO." + std::string(400, '-') + "needle\r\n"
                    : "ECHO.line " + std::to_string(i) + (i % 97 == 0 ? " needle" : "") + "\r\n";
    }
    windows.form1().SetEditorText(text);
    FindBar& find = Find();
    const int heightBefore = text1().height();

    // The selection on the last line shown becomes the text to find; opening the bar takes
    // that line's room, so the editor scrolls to keep it shown.
    text1().setFocus();
    const int lastShown = text1().LineAtY(text1().viewport()->height() - text1().LineHeight());
    ASSERT_GT(lastShown, 3);
    text1().setSelection(lastShown, 0, lastShown, 4);
    QTest::keyClick(&text1(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(find.FindText()->text(), "ECHO");
    EXPECT_EQ(QApplication::focusWidget(), find.FindText());
    const QRect bar(find.mapTo(&windows.form1(), QPoint(0, 0)), find.size());
    const QRect editor(text1().mapTo(&windows.form1(), QPoint(0, 0)), text1().size());
    EXPECT_LT(text1().height(), heightBefore);
    EXPECT_FALSE(bar.intersects(editor));
    EXPECT_GE(bar.top(), editor.bottom()) << "under the editor";
    const auto expectShown = [&] {
        const MatchPlace place = PlaceOfSelection(text1());
        EXPECT_TRUE(place.shown) << CaretLine();
        EXPECT_FALSE(place.rect.intersects(bar)) << CaretLine();
    };
    expectShown();

    // Enter finds on, Shift+Enter back; each match is brought into view.
    find.FindText()->setText("needle");
    const struct {
        Qt::KeyboardModifiers modifiers;
        int line;
    } steps[] = {{Qt::NoModifier, 97},     {Qt::NoModifier, 150},   {Qt::NoModifier, 194},
                 {Qt::NoModifier, 291},    {Qt::NoModifier, 97},    {Qt::ShiftModifier, 291},
                 {Qt::ShiftModifier, 194}, {Qt::ShiftModifier, 150}};
    for (const auto& step : steps) {
        QTest::keyClick(find.FindText(), Qt::Key_Return, step.modifiers);
        EXPECT_EQ(CaretLine(), step.line);
        EXPECT_EQ(text1().selectedText(), "needle");
        expectShown();
    }
    // The find text is typed on from where the match starts: the match grows with it.
    text1().GoToLine(1);
    find.FindText()->clear();
    find.FindText()->setFocus();
    QTest::keyClicks(find.FindText(), "line 29");
    EXPECT_EQ(CaretLine(), 29);
    QTest::keyClicks(find.FindText(), "0");
    EXPECT_EQ(CaretLine(), 290);
    EXPECT_EQ(text1().selectedText(), "line 290");
    expectShown();
    QTest::keyClicks(find.FindText(), "x");
    EXPECT_EQ(find.Outcome(), "\"line 290x\" was not found.");

    // Escape closes the bar from any of its controls; the editor has the keyboard, and its
    // room, back.
    for (const char* control : {"FindText", "MatchCase", "FindNext"}) {
        QTest::keyClick(&text1(), Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(find.isVisible());
        auto* widget = find.findChild<QWidget*>(control);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        EXPECT_FALSE(find.isVisible()) << control;
        EXPECT_EQ(QApplication::focusWidget(), &text1()) << control;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(text1().height(), heightBefore);
    // F3 goes on with the text last searched for, the bar closed.
    find.FindText()->setText("needle");
    text1().GoToLine(200);
    windows.form1().Action("actFindNext")->trigger();
    EXPECT_EQ(CaretLine(), 291);
    EXPECT_FALSE(find.isVisible());
}

TEST_F(EditorCommandsGui, TheContextMenuHoldsTheEditorsCommands) {
    std::unique_ptr<QMenu> menu(text1().BuildContextMenu({5, 5}));
    QStringList names;
    for (QAction* action : menu->actions()) names << action->objectName();
    // Edit Command comes first; the editor's own commands stand together, above Qt's entries.
    const QString joined = names.join(' ');
    EXPECT_TRUE(joined.startsWith("mnueditcommand ")) << joined.toStdString();
    const qsizetype own =
        joined.indexOf("actFind actFindNext actFindPrevious actReplace  actGoToLine ");
    EXPECT_GT(own, 0) << joined.toStdString();
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text().section('\t', 0, 0);
    EXPECT_GT(texts.indexOf("&Undo"), names.indexOf("actGoToLine")) << joined.toStdString();
    const struct {
        const char* name;
        const char* shortcut;
    } shortcuts[] = {{"actFind", "Ctrl+F"},
                     {"actFindNext", "F3"},
                     {"actFindPrevious", "Shift+F3"},
                     {"actReplace", "Ctrl+H"},
                     {"actGoToLine", "Ctrl+G"}};
    for (const auto& s : shortcuts) {
        ASSERT_NE(windows.form1().Action(s.name), nullptr) << s.name;
        EXPECT_EQ(windows.form1().Action(s.name)->shortcut().toString(), s.shortcut);
    }
}

TEST_F(EditorCommandsGui, ADroppedScriptOpensAsOpenWouldAskingToSaveFirst) {
    TempFolder folder;
    const std::string path = folder.Path("dropped.qvx");
    TempFolder::WriteBytes(path, "ECHO.from the file\r\nBEEP.\r\n");
    windows.form1().SetEditorText("ECHO.unsaved");
    ASSERT_FALSE(windows.program.document.documentSaved);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at(20, 10);
    const auto drop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(text1().viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(text1().viewport(), &event);
    };
    windows.fake.boxes.answers = {box::kAnswerCancel};
    drop();
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 35"}).size(), 1u);
    EXPECT_EQ(windows.form1().EditorText(), "ECHO.unsaved") << "Cancel keeps the text";

    windows.fake.boxes.answers = {box::kAnswerNo};
    drop();
    EXPECT_EQ(windows.form1().EditorText(), "ECHO.from the file\r\nBEEP.");
    EXPECT_EQ(windows.form1().windowTitle().toStdString(), "Corvelle - [" + path + "]");
    EXPECT_TRUE(windows.program.document.documentSaved);
    EXPECT_EQ(windows.program.document.documentPath, path);
    EXPECT_EQ(windows.form1().Files().Comdia().fileName, path);
}

}  // namespace
}  // namespace corvelle::testing
