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
#include <QTextBlock>
#include <QUrl>

#include "editor/editor_text.h"
#include "editor/file_commands.h"
#include "editor/find_dialog.h"
#include "editor/form1.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

class EditorCommandsGui : public ::testing::Test {
protected:
    EditorCommandsGui() {
        windows.form1().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows.form1()));
        windows.form1().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.form1()));
    }
    CodeEditor& text1() { return *windows.form1().Text1(); }
    int CaretLine() { return text1().textCursor().blockNumber() + 1; }
    void PutCaretAtEnd() {
        QTextCursor end(text1().document());
        end.movePosition(QTextCursor::End);
        text1().setTextCursor(end);
    }
    FindDialog& Find() {
        auto* dialog = windows.form1().findChild<FindDialog*>("FindDialog");
        EXPECT_NE(dialog, nullptr);
        return *dialog;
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
    EXPECT_EQ(text1().textCursor().positionInBlock(), 0);
    EXPECT_FALSE(text1().textCursor().hasSelection());

    // Far down the text, the line is scrolled into view.
    windows.form1().SetEditorText(ScriptOfLines(200, 150));
    windows.form1().SyntaxCheck();
    EXPECT_EQ(CaretLine(), 150);
    const QRect caret = text1().cursorRect();
    EXPECT_TRUE(text1().viewport()->rect().contains(caret.center()));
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
    EXPECT_EQ(text1().textCursor().positionInBlock(), 0);

    const struct {
        InputBoxAnswer answer;
        int line;
    } cases[] = {
        {{true, " 7 "}, 7},   {{true, "999"}, 40}, {{true, "0"}, 1},
        {{true, "seven"}, 1}, {{false, ""}, 1},    {{true, "12.6"}, 12},
    };
    for (const auto& c : cases) {
        text1().GoToLine(1);
        windows.fake.boxes.inputs = {c.answer};
        windows.form1().Action("actGoToLine")->trigger();
        EXPECT_EQ(CaretLine(), c.line) << c.answer.text;
    }
}

TEST_F(EditorCommandsGui, FindIgnoresCaseByDefaultAndGoesRoundTheEnd) {
    windows.form1().SetEditorText("echo.Alpha\r\nECHO.beta\r\nEcho.gamma");
    text1().setFocus();
    QTest::keyClick(&text1(), Qt::Key_F, Qt::ControlModifier);
    FindDialog& find = Find();
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(find.windowTitle(), "Find");
    EXPECT_FALSE(find.ReplaceText()->isVisible());
    EXPECT_FALSE(find.MatchCase()->isChecked());
    find.FindText()->setText("ECHO.");

    const auto selected = [this] {
        const QTextCursor c = text1().textCursor();
        return std::make_pair(c.blockNumber() + 1, c.selectedText());
    };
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
    text1().document()->clearUndoRedoStacks();
    text1().setFocus();
    QTest::keyClick(&text1(), Qt::Key_H, Qt::ControlModifier);
    FindDialog& find = Find();
    EXPECT_EQ(find.windowTitle(), "Replace");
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
    EXPECT_EQ(text1().textCursor().selectedText(), "cat");
    EXPECT_TRUE(find.ReplaceOne());
    EXPECT_EQ(windows.form1().EditorText(), "echo.dog\r\nTITLE.Cat show\r\necho.concat");
    EXPECT_EQ(text1().textCursor().selectedText(), "Cat");
    text1().undo();
    EXPECT_EQ(windows.form1().EditorText(), text);

    // A replacement that holds the text is not replaced again.
    find.ReplaceText()->setText("CATS");
    EXPECT_EQ(find.ReplaceAll(), 3);
    EXPECT_EQ(windows.form1().EditorText(), "echo.CATS\r\nTITLE.CATS show\r\necho.conCATS");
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
