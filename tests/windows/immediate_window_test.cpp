// The Immediate window in the real program, under a display.
#include "windows/immediate_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "editor/form1.h"
#include "engine/wait_commands.h"
#include "platform/twips.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"
#include "windows/output_window.h"

namespace corvelle::testing {
namespace {

// Starts the whole program anew for each test and waits until its main window is exposed. The
// tests then work as a user would, through the menu action, keys and clicks, and read the results
// from the run state and the output list.
class Immediate : public ::testing::Test {
protected:
    Immediate() {
        program.Start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program.form1.get(), testing::kWindowWaitMs));
    }

    // Goes through the menu action, so an open window is handed back again. The reference holds
    // until that window is closed and deleted.
    ImmediateWindow& Open() {
        program.form1->Action("mnuimmediate")->trigger();
        ImmediateWindow* window = program.immediate->Window();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The window is deleted later, not inside the click, so the deferred deletion is delivered
    // here by hand. The QPointer turns null once the object is gone; after this call the caller's
    // reference is dead.
    void Close(ImmediateWindow& window) {
        QPointer<ImmediateWindow> gone(&window);
        QTest::mouseClick(window.Command2(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }

    // Typed key by key where the test library has keys for the characters.
    void Type(ImmediateWindow& window, const QString& text) {
        // Emptied first, so the text replaces what was there, and an empty text just clears the
        // line. In "Grüße" the ü and ß are inserted and the other letters arrive as key clicks.
        window.Text1()->clear();
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(window.Text1(), c.toLatin1());
            } else {
                window.Text1()->insert(c);
            }
        }
    }

    // No output window yet counts as no items. Asking for the list also brings in items still
    // waiting for the next event pass, so the tests can read it right after a run.
    QStringList OutputItems() const {
        QStringList items;
        if (program.output->Window() == nullptr) return items;
        OutputList* list = program.output->Window()->List1();
        for (int i = 0; i < list->Items().rowCount(); ++i) items << list->Items().Text(i);
        return items;
    }

    // Adds the height to the top because QRect::bottom() is one less: a frame at 100 with height
    // 300 gives 400 here, where bottom() gives 399.
    static QPoint BelowOf(const QWidget& main) {
        const QRect frame = main.frameGeometry();
        return {frame.left(), frame.top() + frame.height()};
    }

    // Converted to the same format as FrameImage, so that comparing the two compares their pixels.
    static QImage IconImage(const QWidget& window) {
        return window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static QImage FrameImage(int index) {
        return ImmediateIconFrame(index).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Declared before the reference below, which is bound to a member of it: members are
    // initialised in the order of declaration.
    TestProgram test;
    Program& program = test.program;
};

TEST_F(Immediate, OpensBelowTheMainWindowWithItsControls) {
    ImmediateWindow& window = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowWaitMs));
    EXPECT_EQ(window.objectName(), "Immediate");
    EXPECT_EQ(window.windowTitle(), "Immediate");
    EXPECT_EQ(window.frameGeometry().topLeft(), BelowOf(*program.form1));
    EXPECT_EQ(window.size(), QSize(TwipsToPixels(6750), TwipsToPixels(750)));
    // Equal limits mean that the window has a fixed size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(window.Text1()->geometry(), QRect(0, 0, TwipsToPixels(6735), TwipsToPixels(345)));
    EXPECT_EQ(window.Command1()->text(), "Run Line");
    EXPECT_EQ(window.Command1()->geometry(), QRect(TwipsToPixels(4470), TwipsToPixels(360),
                                                   TwipsToPixels(1155), TwipsToPixels(405)));
    EXPECT_EQ(window.Command2()->text(), "&Close");
    EXPECT_EQ(window.Command2()->geometry(), QRect(TwipsToPixels(5610), TwipsToPixels(360),
                                                   TwipsToPixels(1155), TwipsToPixels(405)));
    EXPECT_EQ(window.Timer1()->interval(), 100);
    EXPECT_TRUE(window.Timer1()->isActive());
    EXPECT_TRUE(window.Text1()->text().isEmpty());
}

TEST_F(Immediate, EnterRunsTheLineAsTypedAndKeepsTextAndFocus) {
    ImmediateWindow& window = Open();
    Type(window, QString::fromUtf8("ECHO. Grüße "));
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    // Both the space after the dot and the one at the end belong to the parameter.
    EXPECT_EQ(OutputItems(), QStringList{QString::fromUtf8(" Grüße ")});
    // The line is kept as UTF-8 bytes. The literal is split after \x9F because the e that follows
    // would be read as another hex digit.
    EXPECT_EQ(program.run.currentLine,
              "ECHO. Gr\xC3\xBC\xC3\x9F"
              "e ");
    EXPECT_EQ(window.Text1()->text(), QString::fromUtf8("ECHO. Grüße "));
    EXPECT_EQ(window.focusWidget(), window.Text1());
    // ECHO writes into the list without showing the window.
    EXPECT_FALSE(program.output->IsVisible());

    // The keypad's Enter runs the line too, and the text left in place is enough for a second
    // item.
    QTest::keyClick(window.Text1(), Qt::Key_Enter);
    EXPECT_EQ(OutputItems().size(), 2);
    // An empty line is run as well, and its error arrives as an output item.
    Type(window, "");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    EXPECT_EQ(OutputItems().last(), "Error in command line parameter.");
}

// The tool tip needs two things at once: the run added to the list, and the output window is
// hidden. The first ECHO meets both, BEEP changes no list, and the last ECHO runs after SHOW has
// made the window visible.
TEST_F(Immediate, ARunLineStaysSelectedAndSaysWhenItsOutputWentUnseen) {
    ImmediateWindow& window = Open();
    Type(window, "ECHO.first");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    EXPECT_EQ(window.Text1()->selectedText(), "ECHO.first");
    EXPECT_EQ(window.Text1()->toolTip(), "Its output went to the output window, which is hidden.");
    // Typing replaces the line that ran.
    QTest::keyClicks(window.Text1(), "BEEP.");
    EXPECT_EQ(window.Text1()->text(), "BEEP.");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    EXPECT_TRUE(window.Text1()->toolTip().isEmpty());  // the list did not change
    Type(window, "SHOW.");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    Type(window, "ECHO.seen");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    EXPECT_TRUE(window.Text1()->toolTip().isEmpty());  // the window shows it
    EXPECT_EQ(OutputItems(), (QStringList{"first", "seen"}));
}

TEST_F(Immediate, UpAndDownRecallTheLinesRunBeforeAsAShellDoes) {
    ImmediateWindow& window = Open();
    for (const char* line : {"ECHO.one", "ECHO.two", "ECHO.two", "ECHO.three"}) {
        Type(window, line);
        QTest::keyClick(window.Text1(), Qt::Key_Return);
    }
    // Typed but not run, so it is the draft that Down has to bring back after the history has been
    // walked.
    Type(window, "ECHO.typing");
    QLineEdit& text = *window.Text1();
    QTest::keyClick(&text, Qt::Key_Up);
    EXPECT_EQ(text.text(), "ECHO.three") << "the last line run";
    QTest::keyClick(&text, Qt::Key_Up);
    EXPECT_EQ(text.text(), "ECHO.two") << "a line run twice in a row is kept once";
    // From ECHO.two the first press reaches ECHO.one; the second finds nothing older and leaves it
    // there.
    QTest::keyClick(&text, Qt::Key_Up);
    QTest::keyClick(&text, Qt::Key_Up);
    EXPECT_EQ(text.text(), "ECHO.one") << "the oldest stays";
    QTest::keyClick(&text, Qt::Key_Down);
    EXPECT_EQ(text.text(), "ECHO.two");
    // The first press gives ECHO.three, the second leaves the history for the draft.
    QTest::keyClick(&text, Qt::Key_Down);
    QTest::keyClick(&text, Qt::Key_Down);
    EXPECT_EQ(text.text(), "ECHO.typing") << "past the newest: the line being typed";
    QTest::keyClick(&text, Qt::Key_Down);
    EXPECT_EQ(text.text(), "ECHO.typing");
    EXPECT_EQ(OutputItems(), (QStringList{"one", "two", "two", "three"}))
        << "recalling runs nothing";

    // A recalled line runs as typed, and becomes the newest.
    QTest::keyClick(&text, Qt::Key_Up);
    // The second step up from the draft, past ECHO.three to ECHO.two.
    QTest::keyClick(&text, Qt::Key_Up);
    QTest::keyClick(&text, Qt::Key_Return);
    EXPECT_EQ(OutputItems().last(), "two");
    // Had the recalled line not been added again, this would still give ECHO.three.
    QTest::keyClick(&text, Qt::Key_Up);
    EXPECT_EQ(text.text(), "ECHO.two");

    // A new window starts with no history.
    Close(window);
    // The old window is deleted by now, so the references to it and to its text must not be used
    // from here on.
    ImmediateWindow& fresh = Open();
    QTest::keyClick(fresh.Text1(), Qt::Key_Up);
    EXPECT_TRUE(fresh.Text1()->text().isEmpty());
}

TEST_F(Immediate, EscapeEmptiesTheTextAndInterruptsNothing) {
    ImmediateWindow& window = Open();
    Type(window, "TIMER.5");
    // Return was not pressed, so Escape is the one key that acts: no status and no output item may
    // appear.
    QTest::keyClick(window.Text1(), Qt::Key_Escape);
    EXPECT_TRUE(window.Text1()->text().isEmpty());
    EXPECT_EQ(program.run.failStatus, "");
    EXPECT_TRUE(OutputItems().isEmpty());
}

TEST_F(Immediate, RunLineButtonRunsAgainAndGivesTheFocusBack) {
    ImmediateWindow& window = Open();
    Type(window, "ECHO.again");
    for (int i = 0; i < 2; ++i) {
        // The focus is put on the button by hand each round, so that finding it in the text
        // afterwards is the doing of the run.
        window.Command1()->setFocus();
        QTest::mouseClick(window.Command1(), Qt::LeftButton);
        EXPECT_EQ(window.focusWidget(), window.Text1());
    }
    EXPECT_EQ(OutputItems(), (QStringList{"again", "again"}));
    EXPECT_EQ(window.Text1()->text(), "ECHO.again");
}

TEST_F(Immediate, SharesTheCheckModeOfTheLastSyntaxCheck) {
    ImmediateWindow& window = Open();
    // The mode lives in the run state that the main window's runs share. While it is set a line is
    // judged and not carried out: ECHO gets its OK but adds no item.
    program.run.checkMode = true;  // as a Syntax Check leaves it
    Type(window, "ECHO.checked only");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    EXPECT_TRUE(OutputItems().isEmpty());
    EXPECT_EQ(program.run.failStatus, kOk);
}

TEST_F(Immediate, OpeningAgainGivesTheOneWindowAndAfterClosingANewOne) {
    ImmediateWindow& first = Open();
    Type(first, "ECHO.typed");
    ImmediateWindow& again = Open();
    EXPECT_EQ(&again, &first);
    int shown = 0;
    // Counts the real top-level windows, which would also show a second one that the host no
    // longer points to.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "Immediate" && widget->isVisible()) ++shown;
    }
    EXPECT_EQ(shown, 1);

    // While open it stays where it is when the main window moves.
    const QPoint placed = first.frameGeometry().topLeft();
    program.form1->move(program.form1->pos() + QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.frameGeometry().topLeft(), placed);

    // Turns the icon on, so that frame 0 in the next window shows a new start and not a frame
    // carried over.
    first.AdvanceIcon();
    Close(first);
    EXPECT_EQ(program.immediate->Window(), nullptr);
    ImmediateWindow& fresh = Open();
    // Read before any event passes: the icon turns every 100 ms.
    EXPECT_EQ(fresh.IconFrame(), 0);
    EXPECT_TRUE(fresh.Text1()->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh, testing::kWindowWaitMs));
    // The new window is placed by where the main window stands now, after the move above.
    EXPECT_EQ(fresh.frameGeometry().topLeft(), BelowOf(*program.form1));
}

TEST_F(Immediate, IconTurnsThroughEightFrames) {
    // Compares each pair of frames once. They must differ, or matching the window's icon to a
    // frame below would not tell which frame it shows.
    for (int i = 0; i < kIconFrames; ++i) {
        for (int j = i + 1; j < kIconFrames; ++j) {
            EXPECT_NE(FrameImage(i), FrameImage(j)) << i << " " << j;
        }
    }
    ImmediateWindow& window = Open();
    window.Timer1()->stop();  // driven by hand below
    EXPECT_EQ(window.IconFrame(), 0);
    // One full round and a step more: after 7 comes 0, and the last step leaves frame 1, from
    // which the wait at the end starts.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    for (int frame : expected) {
        window.AdvanceIcon();
        EXPECT_EQ(window.IconFrame(), frame);
        EXPECT_EQ(IconImage(window), FrameImage(frame)) << frame;
    }
    // The window's own timer drives it.
    window.Timer1()->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.IconFrame() != 1; }, 2000));
}

// The line's wait runs an event loop inside the key click, and both timers fire in there: the
// first closes the window, the second ends the wait. The window's own handler is still on the
// stack meanwhile, so the object has to outlive its closing.
TEST_F(Immediate, ClosingItDuringItsOwnWaitIsSafe) {
    ImmediateWindow& window = Open();
    QPointer<ImmediateWindow> first(&window);
    // A run from the main window does not start inside the wait: it would ask first.
    test.fake.boxes.answers = {box::kAnswerCancel};
    // Armed before the line is run, since the key click below does not return until the wait is
    // over. The callbacks reach the window through the QPointer, which tells whether it still
    // exists.
    QTimer::singleShot(200, [&] {
        program.form1->Run();
        QTest::mouseClick(first->Command2(), Qt::LeftButton);
    });
    QTimer::singleShot(400, [&] {
        EXPECT_FALSE(first.isNull());  // still on the stack below
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(program.immediate->Window(), nullptr);
        OnContinue(*program.ctx);  // as a click in the output or picture window
    });
    Type(window, "TIMER.30");
    QTest::keyClick(window.Text1(), Qt::Key_Return);
    // Reached once the wait has ended. The log shows that the main window's run, tried during the
    // wait, put up no message box.
    EXPECT_TRUE(test.fake.log.Filter({"msgbox"}).empty());
    EXPECT_EQ(program.run.failStatus, "");
    // With the handler off the stack the pending deletion can be delivered, and the window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(program.immediate->Window(), nullptr);
}

}  // namespace
}  // namespace corvelle::testing
