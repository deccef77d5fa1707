// The waits on the real output window and the real event loop, under a display.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "engine/line_executor.h"
#include "engine/output_window.h"
#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "platform/qt_system_services.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

// Runs scripts and single lines through the engine with a real output window and the Qt event
// loop, while the main window, boxes, picture and device are fakes. Window events travel through
// the callbacks from Events back into the engine's handlers, which advance or end the wait.
// Because Run and RunImmediate block until the wait is over, a test first arms its key, click or
// close with During, and afterwards checks the shared run state and log.
class RealWait : public ::testing::Test {
protected:
    RealWait() {
        system.SetEndProgram([] { throw ProgramEnded{}; });
    }
    // Escape and closing the window also leave kFail, so only this flag tells a wait they ended
    // from one the watchdog ended.
    void TearDown() override { EXPECT_FALSE(watchdogFired) << "a wait did not end"; }

    // The lambdas refer to the caller's pointer, not to this parameter, so they stay usable after
    // the return and read the pointer only when an event arrives.
    static ScriptWindowEvents Events(EngineContext*& ctx) {
        ScriptWindowEvents events;
        events.onTick = [&ctx] { OnTimerTick(*ctx); };
        events.onContinue = [&ctx] { OnContinue(*ctx); };
        events.onKey = [&ctx](int code) { OnKeyPress(*ctx, code); };
        events.onClosed = [&ctx] { OnOutputClosed(*ctx); };
        return events;
    }

    // A wait that nothing ends would hang the test: the watchdog ends it, and the test fails.
    void Watched(const std::function<void()>& wait) {
        QObject watchdog;
        // 20 seconds is less than the 30 of TIMER.30, so a missed interruption is caught before
        // that timer runs out by itself. Destroying the local watchdog object cancels the shot
        // when the wait returns earlier.
        QTimer::singleShot(20000, &watchdog, [this] {
            watchdogFired = true;
            fake.run.failStatus = kFail;
        });
        wait();
    }

    void Run(const std::string& text) {
        fake.mainWindow.editorText = text;
        fake.run.checkMode = false;
        Watched([this] { RunScript(ctx); });
    }

    void RunImmediate(const std::string& line) {
        fake.run.currentLine = line;
        Watched([this] { ExecuteLine(ctx); });
    }

    // Arms an action for the moment the wait has started.
    void During(std::function<void()> action) {
        QTimer::singleShot(300, &guard, std::move(action));
    }

    bool Ran(const std::string& line) const {
        const auto& lines = fake.log.Lines();
        return std::find(lines.begin(), lines.end(), "form1.status " + Quote(line)) != lines.end();
    }

    QListWidget* List() const { return output.Window()->List1(); }

    void ExpectCleanedUp() {
        EXPECT_FALSE(output.IsVisible());
        // Closing can leave no window at all until the next use, so the list and timer are checked
        // only if it exists.
        if (output.Window() != nullptr) {
            EXPECT_EQ(List()->count(), 0);
            EXPECT_FALSE(output.Window()->Timer1()->isActive());
        }
        EXPECT_FALSE(fake.run.waiting);
        EXPECT_EQ(fake.mainWindow.statusText, "~");
    }

    QObject guard;
    bool watchdogFired = false;
    FakePlatform fake;
    QtSystemServices system;
    // Taken before ctx is constructed, since output needs the callbacks and ctx needs output;
    // until an event arrives only the address is used.
    EngineContext* ctxPointer = &ctx;
    OutputWindowHost output{Events(ctxPointer)};
    EngineContext ctx{fake.run,    fake.startupArgument, output, fake.picture,
                      fake.device, fake.boxes,           system, fake.mainWindow};
};

TEST_F(RealWait, EscapeInTheListEndsTheRun) {
    During([this] { QTest::keyClick(List(), Qt::Key_Escape); });
    Run("ECHO.before\r\nTIMER.30\r\nECHO.after");
    EXPECT_EQ(fake.run.failStatus, kFail);
    EXPECT_FALSE(Ran("ECHO.after"));
    ExpectCleanedUp();
}

TEST_F(RealWait, ClickOnAnItemEndsTheWaitAndTheRunGoesOn) {
    During([this] {
        QListWidgetItem* item = List()->item(0);
        // An item view gets its mouse events on the viewport, and visualItemRect is in viewport
        // coordinates.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(item).center());
    });
    Run("ECHO.before\r\nTIMER.30\r\nECHO.after");
    EXPECT_EQ(fake.run.failStatus, "");
    EXPECT_TRUE(Ran("ECHO.after"));
    ExpectCleanedUp();
}

TEST_F(RealWait, TheWindowTimerCountsTheSeconds) {
    Run("TIMER.1\r\nECHO.after");
    EXPECT_EQ(fake.run.tickCount, 1);
    EXPECT_EQ(fake.run.failStatus, "");
    EXPECT_TRUE(Ran("ECHO.after"));
    ExpectCleanedUp();
}

TEST_F(RealWait, ClosingTheOutputWindowInterruptsAWait) {
    for (const char* script : {"TIMER.30\r\nECHO.after", "PAUSE.\r\nECHO.after"}) {
        SCOPED_TRACE(script);
        // Both scripts share one fixture: a line logged by the first would otherwise count for the
        // second in Ran.
        fake.log.Clear();
        During([this] { output.Window()->close(); });
        Run(script);
        EXPECT_EQ(fake.run.failStatus, kFail);
        EXPECT_FALSE(Ran("ECHO.after"));
        ExpectCleanedUp();
    }
}

TEST_F(RealWait, ClosingTheOutputWindowEndsAnImmediateTimer) {
    During([this] { output.Window()->close(); });
    RunImmediate("TIMER.30");
    EXPECT_EQ(fake.run.failStatus, kFail);
    EXPECT_FALSE(fake.run.waiting);
    // The next use creates the window anew, its timer off.
    output.Append("x");
    EXPECT_FALSE(output.Window()->Timer1()->isActive());
}

TEST_F(RealWait, KeyInAPauseContinuesAndHidesTheWindowAgain) {
    During([this] {
        EXPECT_TRUE(output.IsVisible());
        EXPECT_EQ(List()->item(List()->count() - 1)->text(), "Press any key to continue...");
        QTest::keyClick(List(), Qt::Key_Space);
    });
    RunImmediate("PAUSE.");
    EXPECT_FALSE(output.IsVisible());
    EXPECT_EQ(fake.run.failStatus, "");
}

}  // namespace
}  // namespace corvelle::testing
