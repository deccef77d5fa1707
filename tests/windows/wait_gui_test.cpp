// The waits on the real output window and the real event loop, under a display.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "engine/line_executor.h"
#include "engine/run_driver.h"
#include "tests/support/native_title.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

class RealWait : public ::testing::Test {
protected:
    // A wait that nothing ends would hang the test: the watchdog ends it, and the test fails.
    void Watched(const std::function<void()>& wait) {
        QObject watchdog;
        QTimer::singleShot(20000, &watchdog, [this] {
            watchdogFired = true;
            windows.run().failStatus = kFail;
        });
        wait();
        EXPECT_FALSE(watchdogFired) << "the wait did not end";
    }

    // Runs the script; its last line, a QUESTION, shows whether the run went on to it.
    void Run(const std::string& script) {
        windows.fake.log.Clear();
        windows.fake.boxes.answers = {box::kAnswerYes};
        windows.form1().SetEditorText(script + "\r\nQUESTION.after");
        windows.run().checkMode = false;
        Watched([this] { RunScript(windows.ctx()); });
    }

    void RunImmediate(const std::string& line) {
        windows.run().currentLine = line;
        Watched([this] { ExecuteLine(windows.ctx()); });
    }

    // Arms an action for the moment the wait has started.
    static void During(std::function<void()> action) { WhenIdle(std::move(action), 300); }

    bool WentOn() const { return !windows.fake.log.Filter({"msgbox 36"}).empty(); }

    QListWidget* List() { return windows.program.output->Window()->List1(); }

    void ExpectCleanedUp() {
        EXPECT_FALSE(windows.program.output->IsVisible());
        if (windows.program.output->Window() != nullptr) {
            EXPECT_EQ(List()->count(), 0);
            EXPECT_FALSE(windows.program.output->Window()->Timer1()->isActive());
        }
        EXPECT_FALSE(windows.run().waiting);
        EXPECT_EQ(windows.form1().StatusText(), "~");
    }

    TestProgram windows;
    bool watchdogFired = false;
};

TEST_F(RealWait, EscapeInTheListEndsTheRun) {
    During([this] { QTest::keyClick(List(), Qt::Key_Escape); });
    Run("ECHO.before\r\nTIMER.30");
    EXPECT_EQ(windows.run().failStatus, kFail);
    EXPECT_FALSE(WentOn());
    ExpectCleanedUp();
}

TEST_F(RealWait, ClickOnAnItemEndsTheWaitAndTheRunGoesOn) {
    During([this] {
        QListWidgetItem* item = List()->item(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(item).center());
    });
    Run("ECHO.before\r\nTIMER.30");
    EXPECT_EQ(windows.run().failStatus, "");
    EXPECT_TRUE(WentOn());
    ExpectCleanedUp();
}

// The list's own click ends a wait: the left button on an item, or a key that moves the
// selection. Other presses do not.
TEST_F(RealWait, OnlyTheListsClickAndSelectionKeysEndAWait) {
    const auto at = [this](int row) { return List()->visualItemRect(List()->item(row)).center(); };
    const struct {
        const char* what;
        std::function<void()> act;
        bool ends;
    } cases[] = {
        {"left click on an item",
         [&] { QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at(1)); }, true},
        {"right click on an item",
         [&] { QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, at(1)); }, false},
        {"left click below the last item",
         [&] {
             QTest::mouseClick(
                 List()->viewport(), Qt::LeftButton, {},
                 at(2) + QPoint(0, 5 * List()->visualItemRect(List()->item(2)).height()));
         },
         false},
        {"down arrow that moves the selection",
         [&] {
             List()->setCurrentRow(0);
             QTest::keyClick(List(), Qt::Key_Down);
         },
         true},
        {"up arrow on the first item",
         [&] {
             List()->setCurrentRow(0);
             QTest::keyClick(List(), Qt::Key_Up);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        During(c.act);
        // What the action did not end, Escape ends a little later.
        QTimer escape;
        escape.setSingleShot(true);
        QObject::connect(&escape, &QTimer::timeout,
                         [this] { QTest::keyClick(List(), Qt::Key_Escape); });
        escape.start(900);
        Run("ECHO.a\r\nECHO.b\r\nECHO.c\r\nTIMER.30");
        EXPECT_EQ(WentOn(), c.ends);
        EXPECT_EQ(windows.run().failStatus, c.ends ? "" : kFail);
        ExpectCleanedUp();
        windows.run().failStatus.clear();
    }
}

TEST_F(RealWait, TheWindowTimerCountsTheSeconds) {
    Run("TIMER.1");
    EXPECT_EQ(windows.run().tickCount, 1);
    EXPECT_EQ(windows.run().failStatus, "");
    EXPECT_TRUE(WentOn());
    ExpectCleanedUp();
}

TEST_F(RealWait, ClosingTheOutputWindowInterruptsAWait) {
    for (const char* script : {"TIMER.30", "PAUSE."}) {
        SCOPED_TRACE(script);
        During([this] { windows.program.output->Window()->close(); });
        Run(script);
        EXPECT_EQ(windows.run().failStatus, kFail);
        EXPECT_FALSE(WentOn());
        ExpectCleanedUp();
    }
}

TEST_F(RealWait, ClosingTheOutputWindowEndsAnImmediateTimer) {
    During([this] { windows.program.output->Window()->close(); });
    RunImmediate("TIMER.30");
    EXPECT_EQ(windows.run().failStatus, kFail);
    EXPECT_FALSE(windows.run().waiting);
    // The next use creates the window anew, its timer off.
    windows.program.output->Append("x");
    EXPECT_FALSE(windows.program.output->Window()->Timer1()->isActive());
}

TEST_F(RealWait, KeyInAPauseContinuesAndHidesTheWindowAgain) {
    During([this] {
        EXPECT_TRUE(windows.program.output->IsVisible());
        EXPECT_EQ(List()->item(List()->count() - 1)->text(), "Press any key to continue...");
        QTest::keyClick(List(), Qt::Key_Space);
    });
    RunImmediate("PAUSE.");
    EXPECT_FALSE(windows.program.output->IsVisible());
    EXPECT_EQ(windows.run().failStatus, "");
}

// Titles as written, also an empty one and one with Qt's placeholder in it.
TEST_F(RealWait, TheOutputWindowShowsItsTitleExactlyAsWritten) {
    for (const char* title : {"My [*] Title", "", "[*][*]", "Tour"}) {
        windows.run().currentLine = std::string("TITLE.") + title;
        ExecuteLine(windows.ctx());
        windows.program.output->Show();
        OutputWindow& window = *windows.program.output->Window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(NativeTitle(window), title);
        window.hide();
    }
}

}  // namespace
}  // namespace corvelle::testing
