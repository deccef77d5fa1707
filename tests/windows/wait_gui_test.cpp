// The waits on the real output window and the real event loop, under a display.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <optional>

#include "engine/line_executor.h"
#include "engine/run_driver.h"
#include "tests/support/native_title.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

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
        const std::string text = script + "\r\nQUESTION.after";
        windows.form1().SetEditorText(text);
        windows.run().checkMode = false;
        Watched([&] { RunScript(windows.ctx(), text); });
    }

    void RunImmediate(const std::string& line) {
        windows.run().currentLine = line;
        Watched([this] { ExecuteLine(windows.ctx()); });
    }

    // Arms an action for the moment the wait has started.
    static void During(std::function<void()> action) { WhenIdle(std::move(action), 300); }

    bool WentOn() const { return !windows.fake.log.Filter({"msgbox 36"}).empty(); }

    OutputList* List() { return windows.program.output->Window()->List1(); }

    void ExpectCleanedUp() {
        EXPECT_FALSE(windows.program.output->IsVisible());
        if (windows.program.output->Window() != nullptr) {
            EXPECT_EQ(List()->Items().rowCount(), 0);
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
        ASSERT_EQ(List()->Items().rowCount(), 1);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualRect(List()->Items().index(0)).center());
    });
    Run("ECHO.before\r\nTIMER.30");
    EXPECT_EQ(windows.run().failStatus, "");
    EXPECT_TRUE(WentOn());
    ExpectCleanedUp();
}

// The list's click ends a wait: the left button anywhere in the list, below the last item too
// (which selects the last item, as a list box does), or a key that moves the selection. Other
// presses do not.
TEST_F(RealWait, OnlyTheListsClickAndSelectionKeysEndAWait) {
    const auto at = [this](int row) {
        return List()->visualRect(List()->Items().index(row)).center();
    };
    const auto click = [this](Qt::MouseButton button, QPoint where) {
        QTest::mouseClick(List()->viewport(), button, {}, where);
    };
    const auto belowTheLast = [&] { return QPoint(at(2).x(), List()->viewport()->height() - 3); };
    const struct {
        const char* what;
        std::function<void()> act;
        bool ends;
        std::optional<int> selectedRow;  // after the action, where it matters
    } cases[] = {
        {"left click on an item", [&] { click(Qt::LeftButton, at(1)); }, true, 1},
        {"right click on an item", [&] { click(Qt::RightButton, at(1)); }, false, std::nullopt},
        {"middle click on an item", [&] { click(Qt::MiddleButton, at(1)); }, false, std::nullopt},
        {"left click below the last item", [&] { click(Qt::LeftButton, belowTheLast()); }, true, 2},
        {"right click below the last item", [&] { click(Qt::RightButton, belowTheLast()); }, false,
         -1},
        {"down arrow that moves the selection",
         [&] {
             List()->SetCurrentRow(0);
             QTest::keyClick(List(), Qt::Key_Down);
         },
         true, 1},
        {"up arrow on the first item",
         [&] {
             List()->SetCurrentRow(0);
             QTest::keyClick(List(), Qt::Key_Up);
         },
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        During([&] {
            ASSERT_LT(at(2).y() + 20, belowTheLast().y());  // room below the items
            List()->setCurrentIndex({});
            c.act();
            if (c.selectedRow) {
                EXPECT_EQ(List()->CurrentRow(), *c.selectedRow);
                const QModelIndexList selected = List()->selectionModel()->selectedIndexes();
                EXPECT_EQ(selected.size() == 1 ? selected[0].row() : -1, *c.selectedRow);
            }
        });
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

// The Run command runs the text as it was when the run started.
TEST_F(RealWait, EditsDuringARunDoNotChangeIt) {
    windows.fake.boxes.answers = {box::kAnswerNo, box::kAnswerYes};  // run without a check
    windows.form1().SetEditorText("ECHO.before\r\nTIMER.30\r\nQUESTION.original");
    During([this] {
        windows.form1().SetEditorText("QUESTION.edited");
        QTest::keyClick(List(), Qt::Key_Space);
    });
    Watched([this] { windows.form1().Run(); });
    EXPECT_EQ(windows.fake.log.Filter({"msgbox 36"}),
              std::vector<std::string>{"msgbox 36 \"Question\" \"original\""});
    ExpectCleanedUp();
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
        EXPECT_EQ(List()->Items().Text(List()->Items().rowCount() - 1),
                  "Press any key to continue...");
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testing::kWindowWaitMs));
        EXPECT_EQ(NativeTitle(window), title);
        window.hide();
    }
}

}  // namespace
}  // namespace corvelle::testing
