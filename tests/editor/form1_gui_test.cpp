/*
 * Drives the real main window of the script editor through its public actions, widgets and event
 * loop, and checks what a user would see. Tests build a TestProgram, which owns the window and a
 * fake that answers message boxes from a queue and logs them. Running a script blocks the caller
 * while a nested event loop serves the waiting line, so checks on a running script sit in a
 * callback handed to WhenIdle beforehand, and that callback must also end the wait. Label texts
 * are refreshed from the event loop, so they are read after pending events are processed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "editor/code_editor.h"
#include "editor/form1.h"
#include "editor/main_window_geometry.h"
#include "editor/remembered_choices.h"
#include "editor/run_commands.h"
#include "editor/toolbar.h"
#include "engine/line_executor.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "platform/twips.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// The script ends in PAUSE. so that the run stands still with its output window open. Everything
// about the open window is checked during that wait, everything about the clean-up after Run
// returns.
TEST(Form1Gui, RunShowsTheOutputWindowInTheScriptsColoursAndFont) {
    TestProgram windows;
    windows.form1().SetEditorText(
        "TITLE.Tour\r\nSTATUS.Running\r\nFCOLOUR.255.255.000\r\nBCOLOUR.000.000.128\r\n"
        "FONT.DejaVu Sans\r\nSIZE.16\r\nECHO.Hello from Corvelle\r\nECHO.second line\r\nPAUSE.");
    windows.form1().CentreOnScreen();
    windows.form1().show();
    // Queued before Run, which puts its question before executing the script; No lets the run go
    // straight ahead.
    windows.fake.boxes.answers = {box::kAnswerNo};

    // A callback that never ran, or that left early at a failed ASSERT, would otherwise go
    // unnoticed: ASSERT returns from the lambda, not from the test. The flag is therefore set
    // after the checks and tested once Run is back.
    bool inspected = false;
    // Must be registered before Run, since Run does not return until something ends the PAUSE.
    WhenIdle(
        [&] {
            OutputWindow* window = windows.program.output->Window();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowTitle(), "Tour");
            EXPECT_EQ(window->StatusText()->text(), "Running");
            // The main window's status shows the line the run waits in.
            EXPECT_EQ(windows.form1().findChild<QLabel*>("StatusText")->text(), "PAUSE.");
            OutputList* list = window->List1();
            // Two rows come from the ECHO lines and the third is the prompt that PAUSE adds, so
            // the prompt is at index 2.
            ASSERT_EQ(list->Items().rowCount(), 3);
            EXPECT_EQ(list->Items().Text(0), "Hello from Corvelle");
            EXPECT_EQ(list->Items().Text(2), "Press any key to continue...");
            // Colour arguments are three decimal fields in red, green, blue order: 255.255.000
            // becomes QColor(255, 255, 0) for the text, and 000.000.128 becomes QColor(0, 0, 128)
            // for the background.
            EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 255, 0));
            EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0, 0, 128));
            EXPECT_EQ(list->font().family(), "DejaVu Sans");
            EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 16);
            EXPECT_FALSE(window->Timer1()->isActive());
            SaveScreenshot("run.png");
            inspected = true;
            // This click on the first row is what ends the PAUSE and lets Run return. It is sent
            // to the viewport because visualRect gives viewport coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->Items().index(0)).center());
        },
        200);
    windows.form1().Run();

    EXPECT_TRUE(inspected);
    // The window object outlives the run: it is hidden and its rows are cleared, but it is not
    // destroyed.
    ASSERT_NE(windows.program.output->Window(), nullptr);
    EXPECT_FALSE(windows.program.output->Window()->isVisible());
    EXPECT_EQ(windows.program.output->Window()->List1()->Items().rowCount(), 0);
    // Appearance stays for the next run.
    EXPECT_EQ(windows.program.output->Window()->windowTitle(), "Tour");
    EXPECT_EQ(windows.form1().StatusText(), "~");
    // StatusText() already gives the new status, while the label catches up only when events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.form1().findChild<QLabel*>("StatusText")->text(), "~");
}

// The status follows the engine's current line as it is when the label is updated; a status set
// afterwards replaces it.
TEST(Form1Gui, StatusShowsTheCurrentLineWhenTheLabelIsUpdated) {
    TestProgram windows;
    auto* label = windows.form1().findChild<QLabel*>("StatusText");
    // A reference to the engine's own field, so the assignments below change the current line
    // behind the form's back, as a running script does.
    std::string& currentLine = windows.program.run.currentLine;
    currentLine = "ECHO.first";
    windows.form1().ShowCurrentLine();
    currentLine = "ECHO.second";
    // ShowCurrentLine was called while the line was ECHO.first, yet ECHO.second is reported: the
    // call asks to follow the current line and takes no copy of its text.
    EXPECT_EQ(windows.form1().StatusText(), "ECHO.second");
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), "ECHO.second");

    // The update requested here is still pending when SetStatusText replaces it. If it survived,
    // the label would end up showing ECHO.fourth instead of the tilde.
    windows.form1().ShowCurrentLine();
    windows.form1().SetStatusText("~");
    currentLine = "ECHO.fourth";
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), "~");
    EXPECT_EQ(windows.form1().StatusText(), "~");
}

// The callback runs inside the outer Run, during the PAUSE, so its own call to Run is a genuine
// attempt to nest one run in another.
TEST(Form1Gui, RunAndCheckCannotStartInsideARun) {
    TestProgram windows;
    windows.form1().SetEditorText("PAUSE.\r\nECHO.done");
    windows.fake.boxes.answers = {box::kAnswerNo};
    bool checked = false;
    WhenIdle(
        [&] {
            EXPECT_FALSE(windows.form1().Action("mnurun")->isEnabled());
            EXPECT_FALSE(windows.form1().Action("mnusyntexcheck")->isEnabled());
            auto* toolbar = windows.form1().findChild<Toolbar*>("Toolbar1");
            EXPECT_FALSE(toolbar->Button("run")->isEnabled());
            EXPECT_FALSE(toolbar->Button("syntax")->isEnabled());
            windows.form1().Run();  // ignored: no second question, no nested run
            windows.form1().Text1()->append("edited");  // editing stays possible
            checked = true;
            // Stands in for the user's key press; without it the outer Run would keep waiting.
            OnContinue(windows.ctx());
        },
        50);
    windows.form1().Run();
    EXPECT_TRUE(checked);
    // Exactly one question is logged, the one from the outer Run. A nested run that got through
    // would have added a second.
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 35"}).size(), 1u);
    EXPECT_TRUE(windows.form1().Action("mnurun")->isEnabled());
    EXPECT_TRUE(windows.form1().findChild<Toolbar*>("Toolbar1")->Button("run")->isEnabled());
}

// Whatever started a wait (here the Immediate window), Run and Syntax Check are out of use
// while it lasts, and a run is not started inside it.
TEST(Form1Gui, RunCommandsAreOutOfUseDuringEveryWait) {
    // The three lines wait for different things, and each gets a fresh program so that no state
    // left by one wait reaches the next.
    for (const char* line : {"TIMER.30", "PAUSE.", "WAITEOS."}) {
        SCOPED_TRACE(line);
        TestProgram windows;
        auto* toolbar = windows.form1().findChild<Toolbar*>("Toolbar1");
        // The same action objects are checked during the wait and after it, covering both the menu
        // entries and the toolbar buttons.
        const QList<QAction*> runCommands{windows.form1().Action("mnurun"),
                                          windows.form1().Action("mnusyntexcheck"),
                                          toolbar->Button("run"), toolbar->Button("syntax")};
        windows.run().soundPlaying = true;  // for WAITEOS: a sound is playing
        bool checked = false;
        WhenIdle(
            [&] {
                for (QAction* action : runCommands) EXPECT_FALSE(action->isEnabled());
                windows.form1().Run();  // refused: no question asked, no nested run
                checked = true;
                // One callback serves all three lines, so it sends both signals: continue, and the
                // end of the sound.
                OnContinue(windows.ctx());
                OnPlayCompleted(windows.ctx(), notify::kSuccessful);
            },
            100);
        // Executing the line directly bypasses Run and its question. Any message box in the log
        // could then come only from the refused Run in the callback, which is why the log must
        // hold none.
        windows.run().currentLine = line;
        ExecuteLine(windows.ctx());
        EXPECT_TRUE(checked);
        EXPECT_TRUE(windows.fake.log.Filter({"msgbox"}).empty());
        for (QAction* action : runCommands) EXPECT_TRUE(action->isEnabled());
    }
}

// It opens at its specified size, filled: the status bar ends the window, the editor meets it;
// resized, the editor grows with it and the bars stay where they are.
TEST(Form1Gui, OpensAtItsSizeAndTheEditorGrowsWithTheWindow) {
    TestProgram windows;
    Form1& form = windows.form1();
    form.CentreOnScreen();
    form.show();
    // Layout and window size are settled only once the window is really on screen, so measuring
    // waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testing::kWindowWaitMs));
    const QSize size = form.size();
    EXPECT_EQ(size.width(), TwipsToPixels(6750));
    EXPECT_NEAR(form.Text1()->width(), TwipsToPixels(6735), 1);
    EXPECT_EQ(form.Text1()->height(), TwipsToPixels(3675));
    // Captures the form by reference and reads the geometry afresh, so the same check serves
    // before and after resizing. The editor's corner is mapped into form coordinates to make it
    // comparable with the status bar. QRect::bottom() is the last row inside the rectangle, so
    // touching neighbours differ by 1 and the limit of 2 allows a gap of one pixel.
    const auto expectFilled = [&form] {
        const QRect status = form.statusBar()->geometry();
        EXPECT_EQ(status.bottom(), form.rect().bottom());
        const QRect text(form.Text1()->mapTo(&form, QPoint(0, 0)), form.Text1()->size());
        EXPECT_LE(status.top() - text.bottom(), 2) << "empty band under the editor";
        EXPECT_LE(form.rect().right() - text.right(), 2);
    };
    expectFilled();
    form.resize(size.width() + 300, size.height() + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(size.width() + 300, size.height() + 200));
    // All 200 added pixels of height must go to the editor; had a bar taken some, this sum would
    // fall short. The added width is covered by the call that follows.
    EXPECT_EQ(form.Text1()->height(), TwipsToPixels(3675) + 200);
    expectFilled();
}

// Where it was and how large, on the screen it was on; centred at that size when its screen
// is gone.
TEST(Form1Gui, TheGeometryOfTheLastSessionIsRestored) {
    // RestoredFrame is tested first as a plain calculation on given rectangles, then the whole
    // path is tested by remembering the geometry in one program and starting another.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QRect last(area.x() + 40, area.y() + 30, 700, 500);
    struct Case {
        QString screen;
        QRect expected;
    } cases[] = {
        {screen->name(), last},
        {"a screen unplugged since", QRect(area.x() + (area.width() - 700) / 2,
                                           area.y() + (area.height() - 500) / 2, 700, 500)},
    };
    // Both cases remember the same rectangle and differ in the screen name alone. On an available
    // area 1280 wide starting at 0, the unknown screen gives a left edge of (1280 - 700) / 2 =
    // 290.
    for (const Case& c : cases) {
        EXPECT_EQ(RestoredFrame({c.screen, last, false}, QGuiApplication::screens(), screen),
                  c.expected)
            << c.screen.toStdString();
    }
    // On its screen, but over its edge since the screen was made smaller: moved in, and no
    // larger than the screen.
    const struct {
        QRect last, expected;
    } edges[] = {
        {QRect(area.right() - 100, area.bottom() - 50, 700, 500),
         QRect(area.right() + 1 - 700, area.bottom() + 1 - 500, 700, 500)},
        {QRect(area.x() + 10, area.y() + 20, area.width() + 400, 500),
         QRect(area.x(), area.y() + 20, area.width(), 500)},
    };
    // QRect::right() is x + width - 1, hence the + 1 in the expected values. With an area from 0
    // to 1279, a 700 wide window remembered at 1179 moves to 580 and ends exactly at 1279. A
    // window wider than the area is cut to its width and starts at its left edge, while its
    // vertical position is kept.
    for (const auto& e : edges) {
        EXPECT_EQ(
            RestoredFrame({screen->name(), e.last, false}, QGuiApplication::screens(), screen),
            e.expected)
            << e.last.x() << "," << e.last.y();
    }
    // With nothing remembered the result is an invalid rectangle, which tells the caller that
    // there is nothing to restore.
    EXPECT_FALSE(RestoredFrame({}, QGuiApplication::screens(), screen).isValid());

    {
        TestProgram first;
        first.form1().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first.form1(), testing::kWindowWaitMs));
        first.form1().setGeometry(last);
        // Lets the window take in its new geometry before it is remembered.
        QCoreApplication::processEvents();
        RememberMainWindowGeometry(first.form1());
    }
    TestProgram second;
    second.program.Start();
    // Only the size is compared, as a window manager may shift a window from the position asked
    // for.
    EXPECT_EQ(second.form1().geometry().size(), last.size());
}

TEST(Form1Gui, MenuTreeAndShortcuts) {
    TestProgram windows;
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnunew", "&New", "Ctrl+N"},
        {"mnuopen", "&Open", "Ctrl+O"},
        {"mnusave", "&Save", "Ctrl+S"},
        {"mnusaveas", "Save &As", "Ctrl+A"},
        {"mnufprint", "Print...", "Ctrl+P"},
        {"mnuexit", "E&xit", ""},
        {"mnurun", "&Run", "F5"},
        {"mnusyntexcheck", "&Syntax Check", "F4"},
        {"mnuimmediate", "&Immediate", ""},
        {"mnuhifn", "Hide  Image File Name", ""},
        {"mnuabout", "&About", ""},
        {"mnusyst", "S&ystem", ""},
    };
    // Captions are compared with their ampersands, which mark the access keys, and with their
    // exact spacing. A missing action stops the test because the lines after the check dereference
    // it.
    for (const auto& item : items) {
        QAction* action = windows.form1().Action(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption);
        EXPECT_EQ(action->shortcut().toString(), item.shortcut);
    }
    // The list is compared as a whole, so the order of the menus counts as well as their names.
    QStringList top;
    for (QAction* action : windows.form1().menuBar()->actions()) top << action->text();
    EXPECT_EQ(top, (QStringList{"&File", "Ed&it", "&Tools", "&Events", "&Debug", "&About"}));
    EXPECT_EQ(windows.form1().windowTitle(), "Corvelle - [Untitled.qvx]");
}

// The specified Tools items keep their places; the new ones follow behind a separator.
TEST(Form1Gui, ToolsEndsWithCheckMediaAndUndoingDontAskAgain) {
    TestProgram windows;
    auto* tools = windows.form1().menuBar()->findChild<QMenu*>("mnutools");
    ASSERT_NE(tools, nullptr);
    QStringList items;
    for (QAction* action : tools->actions())
        items << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items,
              (QStringList{"&Run", "-", "Open .qCP File...", "Save .qCP File...", "-",
                           "&Syntax Check", "&Immediate", "-", "Check Media",
                           "Ask Again Whether to Check Before Running", "Complete While Typing"}));
    EXPECT_EQ(windows.form1().Action("mediacheck")->shortcut().toString(), "Shift+F4");
    QAction* ask = windows.form1().Action("askcheckbeforerun");
    // Emitted by hand in place of opening the menu; the entry's enabled state is brought up to
    // date on this signal, so it is emitted again after an answer has been remembered.
    emit tools->aboutToShow();
    EXPECT_FALSE(ask->isEnabled());  // nothing to undo yet
    RememberRunAnswer(box::kAnswerNo);
    emit tools->aboutToShow();
    ASSERT_TRUE(ask->isEnabled());
    ask->trigger();
    // Zero means that no answer is remembered. The entry is disabled straight after the trigger,
    // with no further aboutToShow.
    EXPECT_EQ(RememberedRunAnswer(), 0);
    EXPECT_FALSE(ask->isEnabled());
}

// Edit, between File and Tools, holds what the editor does with its shortcuts shown; the keys
// keep working as the editor's own (Delete deletes the character after the caret).
TEST(Form1Gui, TheEditMenuShowsEveryEditingCommandWithItsKey) {
    TestProgram windows;
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testing::kWindowWaitMs));
    auto* edit = form.findChild<QMenu*>("mnuedit");
    ASSERT_NE(edit, nullptr);
    QStringList items;
    for (QAction* action : edit->actions()) {
        // Portable text keeps the key names independent of platform and language. An entry without
        // a shown shortcut keeps the joining space, hence the trailing one in "Select &All ".
        items << (action->isSeparator()
                      ? QString("-")
                      : action->text() + " " +
                            action->shortcut().toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(items,
              (QStringList{"&Undo Ctrl+Z", "&Redo Ctrl+Shift+Z", "Cu&t Ctrl+X", "&Copy Ctrl+C",
                           "&Paste Ctrl+V", "&Delete Del", "Select &All ", "-", "&Find... Ctrl+F",
                           "Find &Next F3", "Find Pre&vious Shift+F3", "Rep&lace... Ctrl+H", "-",
                           "&Go to Line... Ctrl+G", "-", "Edit Command... Ctrl+E"}));
    CodeEditor& editor = *form.Text1();
    editor.setFocus();
    // Typing leaves the caret after b; Left puts it between a and b, so Delete removes b. The undo
    // then brings back that one character and leaves the typed text alone.
    QTest::keyClicks(&editor, "ECHO.ab");
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(form.EditorText(), "ECHO.a");
    form.Action("editundo")->trigger();
    EXPECT_EQ(form.EditorText(), "ECHO.ab");
    form.Action("editselectall")->trigger();
    // Refreshes the entries for the new selection, which is what makes Copy available; Delete then
    // removes the whole selection rather than one character.
    emit edit->aboutToShow();
    EXPECT_TRUE(form.Action("editcopy")->isEnabled());
    form.Action("editdelete")->trigger();
    EXPECT_EQ(form.EditorText(), "");
    // Shift+F10 opens the editor's context menu, as the Menu key does.
    EXPECT_EQ(form.Action("editcontextmenu")->shortcut().toString(), "Shift+F10");
    // The trigger returns with the menu still open, so the popup can be inspected here without a
    // timer. It is closed at the end so that it does not stay the active popup.
    form.Action("editcontextmenu")->trigger();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
}

}  // namespace
}  // namespace corvelle::testing
