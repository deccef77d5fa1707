/*
 * Drives the real main window with simulated keys, clicks and menu actions, then checks the text,
 * title, status, saved flag and the bytes on disk. Dialogs are answered from scripted values: a
 * test fills the answers or file choices first, triggers the command, then reads the recorded log
 * to see which boxes appeared. The fixture shows a new window for each test, so document state and
 * log entries build up only within one test, where later steps rely on earlier ones.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "editor/document_wiring.h"
#include "editor/form1.h"
#include "editor/toolbar.h"
#include "platform/twips.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

class DocumentWiringGui : public ::testing::Test {
protected:
    DocumentWiringGui() {
        windows.form1().show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows.form1(), testing::kWindowWaitMs));
    }
    Form1& form1() { return windows.form1(); }
    Toolbar& toolbar() { return *form1().findChild<Toolbar*>("Toolbar1"); }
    void Click(const char* button) {
        // Clicks the button widget that shows the action, so the toolbar's own wiring is tested
        // and not just the action.
        QTest::mouseClick(toolbar().widgetForAction(toolbar().Button(button)), Qt::LeftButton);
    }

    TestProgram windows;
    TempFolder folder;
};

TEST_F(DocumentWiringGui, ToolbarSitsAboveTheEditor) {
    // Must come first and be fatal: toolbar() dereferences this same lookup.
    ASSERT_NE(form1().findChild<Toolbar*>("Toolbar1"), nullptr);
    EXPECT_EQ(toolbar().height(), TwipsToPixels(390));
    const CodeEditor& text1 = *form1().Text1();
    EXPECT_LE(toolbar().geometry().bottom(), text1.mapTo(&form1(), QPoint(0, 0)).y());
    EXPECT_TRUE(form1().Action("mnunew")->isEnabled());
    EXPECT_TRUE(form1().Action("mnusaveas")->isEnabled());
}

TEST_F(DocumentWiringGui, TypingSaveAsAndOpenThroughTheRealWindow) {
    QTest::keyClicks(form1().Text1(), "echo.hi");
    EXPECT_FALSE(windows.program.document.documentSaved);
    EXPECT_EQ(form1().StatusText(), "*");

    const std::string path = folder.Path("typed.qvx");
    // Queued before the trigger, since the command asks for the file while trigger() is still
    // running.
    windows.fake.boxes.fileChoices.push_back(path);
    form1().Action("mnusaveas")->trigger();
    // The file ends with a CR LF that was never typed; saving adds it.
    EXPECT_EQ(TempFolder::ReadBytes(path), "echo.hi\r\n");
    EXPECT_EQ(form1().windowTitle().toStdString(), "Corvelle - [" + path + "]");
    EXPECT_TRUE(windows.program.document.documentSaved);
    EXPECT_EQ(form1().StatusText(), "");

    const std::string other = folder.Path("other.qvx");
    TempFolder::WriteBytes(other, "title.x\r\necho.a\nb\r\n");
    windows.fake.boxes.fileChoices.push_back(other);
    Click("open");
    // Loading drops the final CR LF but keeps the lone LF between "echo.a" and "b".
    EXPECT_EQ(form1().EditorText(), "title.x\r\necho.a\nb");
    EXPECT_EQ(form1().windowTitle().toStdString(), "Corvelle - [" + other + "]");

    QTest::keyClicks(form1().Text1(), "x");
    Click("save");  // a plain script, written at once
    EXPECT_EQ(TempFolder::ReadBytes(other), "xtitle.x\r\necho.a\nb\r\n");
}

TEST_F(DocumentWiringGui, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
    QTest::keyClicks(form1().Text1(), "edited");
    windows.fake.boxes.answers = {box::kAnswerCancel};
    EXPECT_FALSE(form1().close());
    EXPECT_TRUE(form1().isVisible());
    EXPECT_EQ(windows.ends, 0);

    windows.fake.boxes.answers = {box::kAnswerNo};
    form1().Action("mnuexit")->trigger();
    EXPECT_EQ(windows.ends, 1);
    // The log spans both attempts: one prompt answered Cancel, one answered No.
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 35"}).size(), 2u);
}

// While a text loads, events are processed, but no command can act on the half-loaded text:
// neither Run, nor a save (which would write part of it over the file), nor closing.
TEST_F(DocumentWiringGui, CommandsWaitUntilALoadIsComplete) {
    std::string contents;
    for (int i = 0; i < 200; ++i) contents += "rem line " + std::to_string(i) + "\r\n";
    const std::string path = folder.Path("long.qvx");
    TempFolder::WriteBytes(path, contents);
    QTest::keyClicks(form1().Text1(), "unsaved");
    windows.fake.boxes.answers = {box::kAnswerNo};  // the old text is not saved
    form1().Files().SetLoadPacing({64, {}});
    bool triedDuringLoad = false;
    // A zero timer fires only once events are processed, which first happens inside the load that
    // the trigger below starts, so these commands arrive mid-load.
    QTimer::singleShot(0, [&] {
        // Had the timer fired after the load, the group would be enabled again and this would stay
        // false, failing the check below.
        triedDuringLoad = !form1().DocumentActions()->isEnabled();
        form1().Action("mnurun")->trigger();
        Click("run");
        QTest::keyClick(form1().Text1(), Qt::Key_F5);
        QTest::keyClick(form1().Text1(), Qt::Key_S, Qt::ControlModifier);
        Click("save");
        form1().Action("mnunew")->trigger();
        QTest::keyClicks(form1().Text1(), "typed");
        EXPECT_FALSE(form1().close());
    });
    windows.fake.boxes.fileChoices.push_back(path);
    form1().Action("mnuopen")->trigger();

    EXPECT_TRUE(triedDuringLoad);
    EXPECT_EQ(windows.fake.log.Filter({"msgbox "}).size(), 1u)
        << "only the save prompt before: " << windows.fake.log.Joined();
    EXPECT_EQ(TempFolder::ReadBytes(path), contents) << "nothing written over the file";
    EXPECT_TRUE(form1().isVisible());
    EXPECT_EQ(windows.ends, 0);
    EXPECT_TRUE(form1().DocumentActions()->isEnabled());
    // The load dropped the last CR LF, so it is put back to compare; this also shows that "typed"
    // never reached the text.
    EXPECT_EQ(form1().EditorText() + "\r\n", contents);
    // Afterwards the toolbar's Run reaches the Run command.
    windows.fake.boxes.answers = {box::kAnswerCancel};
    Click("run");
    // One entry in the whole log: this click's. The menu, toolbar and F5 attempts during the load
    // left none.
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 35 \"Run\""}).size(), 1u);
}

}  // namespace
}  // namespace corvelle::testing
