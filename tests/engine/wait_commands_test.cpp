/*
 * Tests the commands that wait, and the window events that end or interrupt them, against a fake
 * platform. A wait is driven by events queued in advance: they are taken in turn until the command
 * returns, so the number left over shows when it ended. A script goes through the run driver,
 * which cleans up at the end, while an immediate line goes straight to the executor and leaves
 * windows and items as they are. failStatus and lastAnswer stay in the run state between lines,
 * and several tests depend on what an earlier line left there.
 */
#include "engine/wait_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/line_executor.h"
#include "engine/run_driver.h"
#include "engine/script_window_events.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

long Count(const Transcript& log, const std::string& line) {
    return std::count(log.Lines().begin(), log.Lines().end(), line);
}

// A line is taken as run when the main window's status showed its text.
bool Ran(const Transcript& log, const std::string& line) {
    return Count(log, "form1.status " + Quote(line)) > 0;
}

// A line typed in the Immediate window: only currentLine is set.
void RunImmediate(FakePlatform& fake, const std::string& line) {
    fake.run.currentLine = line;
    ExecuteLine(fake.ctx);
}

// These are the values left when a run has ended, whether it finished or was interrupted, so both
// kinds of test share them.
void ExpectCleanedUp(const FakePlatform& fake) {
    EXPECT_TRUE(fake.output.items.empty());
    EXPECT_FALSE(fake.output.visible);
    EXPECT_FALSE(fake.picture.visible);
    EXPECT_FALSE(fake.output.timerEnabled);
    EXPECT_FALSE(fake.run.waiting);
    EXPECT_EQ(fake.mainWindow.statusText, "~");
}

// Every waiting command counts as a wait while it waits, whatever started it, and tells the main
// window when it starts and ends.
TEST(Waits, EveryWaitingCommandIsAWaitForAsLongAsItWaits) {
    const struct {
        const char* setup;  // a line that comes first, or nullptr
        const char* line;
        const char* ending;  // the event that ends the wait
    } cases[] = {
        {nullptr, "TIMER.2", "tick"},
        {nullptr, "PAUSE.", "click"},
        {"PLAYWAVE.a.wav", "WAITEOS.", "notify 1"},
        {"PLAYMIDI.a.mid", "WAITEOS.", "notify 1"},
    };
    for (const auto& c : cases) {
        for (const bool inARun : {false, true}) {
            FakePlatform fake;
            bool waitingMeanwhile = false;
            int changesMeanwhile = 0;
            // The probe is the first event in the queue, so it reads the state from inside the
            // wait. By then the main window has been told once, of the start; after the wait the
            // count is 2.
            fake.system.events.push_back({"probe", [&] {
                                              waitingMeanwhile = fake.run.waiting;
                                              changesMeanwhile = fake.mainWindow.runStateChanges;
                                          }});
            // The ending is queued twice because TIMER.2 needs two ticks; the other commands end
            // at the first and leave the second in the queue.
            fake.Queue(std::string(c.ending) + " " + c.ending);
            const std::string script =
                c.setup != nullptr ? std::string(c.setup) + "\r\n" + c.line : c.line;
            if (inARun) {
                fake.Run(script);
            } else {
                // WAITEOS waits only while a sound plays, so the setup line has to start one
                // first.
                if (c.setup != nullptr) RunImmediate(fake, c.setup);
                RunImmediate(fake, c.line);
            }
            EXPECT_TRUE(waitingMeanwhile) << c.line << (inARun ? " in a run" : "");
            EXPECT_EQ(changesMeanwhile, 1) << c.line;
            EXPECT_FALSE(fake.run.waiting) << c.line;
            EXPECT_EQ(fake.mainWindow.runStateChanges, 2) << c.line;
        }
    }
}

TEST(Timer, CountsWholeTicksRoundedDown) {
    const struct {
        const char* argument;
        int ticks;
    } cases[] = {
        {"2.7", 2},  {" 3 ", 3},  {"1", 1},   {"0", 0},      {"-5", 0},
        {"-0.5", 0}, {"0.99", 0}, {"&H2", 2}, {"-32768", 0}, {"2e0", 2},
    };
    for (const auto& c : cases) {
        FakePlatform fake;
        // Five ticks are queued for each case, more than any of them needs. 2.7 rounds down to 2,
        // so two ticks are used and three remain; zero or less switches the timer on and off
        // without a tick.
        fake.Queue("tick*5");
        fake.Run(std::string("TIMER.") + c.argument + "\r\nECHO.next");
        SCOPED_TRACE(c.argument);
        std::vector<std::string> expected{"output.timer on"};
        for (int i = 0; i < c.ticks; ++i) expected.push_back("event tick");
        expected.push_back("output.timer off");
        EXPECT_EQ(fake.log.Filter({"output.timer", "event"}), expected);
        EXPECT_EQ(fake.system.events.size(), 5u - c.ticks);
        EXPECT_EQ(Count(fake.log, "output.append \"next\""), 1);
        EXPECT_FALSE(fake.run.waiting);
    }
}

TEST(Timer, ArgumentThatIsNoNumberOrTooLargeIsReportedAndDoesNotWait) {
    // The limits apply after rounding down: -32768.5 becomes -32769 and is refused, while 32767.9
    // in LargestArgumentWaitsUntilAClick becomes 32767 and is accepted.
    for (const char* argument :
         {"", "  ", "ten", "3x", "3 4", "32768", "-32769", "-32768.5", "1e9", "&HZZ"}) {
        FakePlatform fake;  // no events queued: a wait would fail the test
        fake.Run(std::string("TIMER.") + argument + "\r\nECHO.next");
        SCOPED_TRACE(argument);
        EXPECT_EQ(fake.log.Filter({"output.append"}),
                  (std::vector<std::string>{
                      "output.append " +
                          Quote(std::string("TIMER needs a number of seconds from -32768 to "
                                            "32767, not \"") +
                                argument + "\"."),
                      "output.append \"next\""}));
        EXPECT_EQ(Count(fake.log, "output.timer on"), 0);
        EXPECT_NE(fake.run.failStatus, kFail);
    }
}

TEST(Timer, FaultyLineTypedDuringAWaitLeavesThatWaitAlone) {
    FakePlatform fake;
    fake.Queue("tick");
    // The faulty line runs between the first and the second tick. If it changed the count or the
    // target, TIMER.3 would not end on exactly the third tick.
    fake.system.events.emplace_back("immediate", [&] { RunImmediate(fake, "TIMER.ten"); });
    fake.Queue("tick*2");
    fake.Run("TIMER.3\r\nECHO.after");
    EXPECT_TRUE(fake.system.events.empty());
    EXPECT_EQ(fake.run.tickCount, 3);
    EXPECT_TRUE(Ran(fake.log, "ECHO.after"));
}

TEST(Timer, LargestArgumentWaitsUntilAClick) {
    FakePlatform fake;
    // The click ends the wait after one tick, so the largest target can be checked without
    // queueing 32767 events.
    fake.Queue("tick click");
    fake.Run("TIMER.32767.9\r\nECHO.next");
    EXPECT_EQ(fake.run.tickTarget, 32767);
    EXPECT_EQ(Count(fake.log, "output.append \"next\""), 1);
}

TEST(Timer, ClickOrKeyEndsTheWaitAtOnceAndTheRunGoesOn) {
    // left is the number of events still queued when the run is over. A click or key in second
    // place leaves all five later ticks, while key 0 is passed over and three ticks are used,
    // leaving two.
    const struct {
        const char* events;
        std::size_t left;
    } cases[] = {
        {"tick click tick*5", 5}, {"tick key 65 tick*5", 5},  {"tick key 13 tick*5", 5},
        {"tick key 1 tick*5", 5}, {"key 0 tick*3 tick*2", 2},  // a key without a character only
                                                               // lets the ticks count
    };
    for (const auto& c : cases) {
        FakePlatform fake;
        fake.Queue(c.events);
        fake.Run("TIMER.3\r\nECHO.after");
        SCOPED_TRACE(c.events);
        EXPECT_EQ(fake.system.events.size(), c.left);
        EXPECT_TRUE(Ran(fake.log, "ECHO.after"));
        // An empty failStatus tells this early end from Escape, which sets FAIL.
        EXPECT_EQ(fake.run.failStatus, "");
        ExpectCleanedUp(fake);
    }
}

TEST(Timer, EscapeDuringALongWaitEndsTheRun) {
    FakePlatform fake;
    fake.Queue("tick*2 key 27 tick*5");
    fake.Run("ECHO.before\r\nTIMER.60\r\nECHO.after");
    // Escape is the third event, so the five ticks after it stay queued although the timer had 58
    // to go.
    EXPECT_EQ(fake.system.events.size(), 5u);
    EXPECT_FALSE(Ran(fake.log, "ECHO.after"));
    EXPECT_EQ(fake.run.failStatus, kFail);
    EXPECT_FALSE(fake.run.runAllowed);
    EXPECT_EQ(Count(fake.log, "msgbox"), 0);
    ExpectCleanedUp(fake);
    // Escape stops the device itself, before the abort clean-up does it again.
    const auto afterEscape =
        std::find(fake.log.Lines().begin(), fake.log.Lines().end(), "event key 27");
    ASSERT_NE(afterEscape, fake.log.Lines().end());
    EXPECT_EQ(*(afterEscape + 1), "mci.command stop");
    EXPECT_EQ(*(afterEscape + 2), "mci.command close");
}

TEST(Timer, EscapeClearsThePlayingSound) {
    FakePlatform fake;
    // The flag is set by hand because the handler must work with no wait or run going on.
    fake.run.soundPlaying = true;
    OnKeyPress(fake.ctx, kEscapeCode);
    EXPECT_FALSE(fake.run.soundPlaying);
    EXPECT_EQ(fake.run.failStatus, kFail);
    // Escape raises the same flag as a click, besides marking the run as failed.
    EXPECT_EQ(fake.run.continueFlag, 1);
}

// The prompt comes up in the output window; a hidden window is shown for it and hidden again,
// a shown one stays, and over a picture the window stays hidden.
TEST(Pause, ShowsTheOutputWindowOnlyWhenNeitherWindowIsUp) {
    const struct {
        const char* name;
        bool outputVisible;
        bool pictureVisible;
        std::vector<std::string> showsAndHides;
    } cases[] = {
        {"both hidden", false, false, {"output.show", "output.hide"}},
        {"output shown", true, false, {}},
        {"picture shown", false, true, {}},
    };
    for (const auto& c : cases) {
        FakePlatform fake;
        fake.Queue("click");
        fake.output.visible = c.outputVisible;
        fake.picture.visible = c.pictureVisible;
        // The line is run as an immediate one, since the clean-up after a run would empty the list
        // and hide the windows before the checks.
        RunImmediate(fake, "PAUSE.");
        EXPECT_EQ(fake.log.Filter({"output.show", "output.hide"}), c.showsAndHides) << c.name;
        EXPECT_EQ(fake.output.visible, c.outputVisible) << c.name;
        EXPECT_EQ(fake.output.items.back(), "Press any key to continue...") << c.name;
    }
}

TEST(Pause, EscapeEndsTheRun) {
    FakePlatform fake;
    fake.Queue("key 27");
    fake.Run("PAUSE.\r\nECHO.after");
    EXPECT_FALSE(Ran(fake.log, "ECHO.after"));
    ExpectCleanedUp(fake);
}

TEST(Question, AnswerChoosesThePrefixedLines) {
    FakePlatform fake;
    fake.boxes.answers = {box::kAnswerNo};
    fake.picture.visible = true;
    // Starting from true makes the test fail if the box never comes up.
    bool pictureShownWithBox = true;
    fake.boxes.whileBoxShown = [&] { pictureShownWithBox = fake.picture.visible; };
    fake.Run("QUESTION.Go on?\r\nY.ECHO.yes\r\nN.ECHO.no");
    EXPECT_FALSE(pictureShownWithBox);
    // Hidden once, before the box.
    const std::vector<std::string> hides = fake.log.Filter({"viewpic.hide", "msgbox "});
    ASSERT_GE(hides.size(), 2u);
    EXPECT_EQ(hides[0], "viewpic.hide");
    EXPECT_EQ(hides[1], "msgbox 36 \"Question\" \"Go on?\"");
    EXPECT_EQ(
        fake.log.Filter({"msgbox ", "output.append"}),
        (std::vector<std::string>{"msgbox 36 \"Question\" \"Go on?\"", "output.append \"no\""}));
    EXPECT_EQ(fake.run.lastAnswer, box::kAnswerNo);
}

TEST(Question, AnswerLastsAcrossRunsAndChecks) {
    FakePlatform fake;
    fake.Run("Y.ECHO.yes\r\nN.ECHO.no");  // before any question: neither
    EXPECT_EQ(Count(fake.log, "output.append \"yes\"") + Count(fake.log, "output.append \"no\""),
              0);
    fake.boxes.answers = {box::kAnswerYes};
    fake.Run("QUESTION.");
    EXPECT_EQ(Count(fake.log, "msgbox 36 \"Question\" \"\""), 1);
    fake.Run("ECHO.checked", true);
    // checkMode has to be off again for the lines of the next run to be carried out and not just
    // checked.
    fake.run.checkMode = false;
    fake.log.Clear();
    fake.Run("N.ECHO.no\r\nY.ECHO.yes");
    EXPECT_EQ(fake.log.Filter({"output.append"}),
              std::vector<std::string>{"output.append \"yes\""});
    EXPECT_EQ(fake.run.lastAnswer, box::kAnswerYes);
}

TEST(ImmediateLines, AfterAnInterruptedRunWaitsReturnAtOnce) {
    FakePlatform fake;
    fake.Queue("key 27");
    // The Escape leaves failStatus at FAIL after the run is over, and the immediate lines below
    // start from that state.
    fake.Run("TIMER.60");
    ASSERT_EQ(fake.run.failStatus, kFail);
    fake.log.Clear();
    // No events are queued: a line that waited would fail the test.
    RunImmediate(fake, "TIMER.5");
    EXPECT_EQ(fake.log.Filter({"output.timer"}),
              (std::vector<std::string>{"output.timer on", "output.timer off"}));
    RunImmediate(fake, "PAUSE.");
    // The PAUSE shows its line and, returning at once, leaves the window on show.
    EXPECT_TRUE(fake.output.visible);
    EXPECT_EQ(fake.output.items, std::vector<std::string>{"Press any key to continue..."});
    EXPECT_FALSE(fake.run.waiting);
}

TEST(ImmediateLines, AfterASyntaxCheckACorrectLineDoesNothing) {
    FakePlatform fake;
    fake.Run("ECHO.x", true);
    fake.log.Clear();
    for (const char* line : {"ECHO.hello", "TIMER.5", "PAUSE.", "BEEP."}) {
        RunImmediate(fake, line);
    }
    // Nothing may reach the output window, the system, a box or the device, but a correct line is
    // not marked as failed either.
    EXPECT_EQ(fake.log.Filter({"output", "system", "msgbox", "mci"}), std::vector<std::string>{});
    EXPECT_NE(fake.run.failStatus, kFail);
}

TEST(CloseOutput, DuringAWaitInterruptsTheRun) {
    for (const char* script : {"TIMER.60\r\nECHO.after", "PAUSE.\r\nECHO.after"}) {
        FakePlatform fake;
        // The window closes as the second event, so the three ticks after it stay queued and the
        // run ends as it does after Escape.
        fake.Queue("tick close-output tick*3");
        fake.Run(script);
        SCOPED_TRACE(script);
        EXPECT_EQ(fake.system.events.size(), 3u);
        EXPECT_FALSE(Ran(fake.log, "ECHO.after"));
        EXPECT_EQ(fake.run.failStatus, kFail);
        ExpectCleanedUp(fake);
    }
}

TEST(CloseOutput, DuringAnImmediateWaitEndsIt) {
    FakePlatform fake;
    fake.Queue("tick close-output tick*3");
    // Without a run the close still sets failStatus, and the timer is switched off when the wait
    // ends.
    RunImmediate(fake, "TIMER.10");
    EXPECT_EQ(fake.system.events.size(), 3u);
    EXPECT_EQ(fake.run.failStatus, kFail);
    EXPECT_FALSE(fake.output.timerEnabled);
}

TEST(CloseOutput, OutsideAWaitOnlyCleansUp) {
    FakePlatform fake;
    // With nothing waiting, failStatus stays empty: the window is cleared and hidden, the device
    // is stopped and the status is reset.
    OnOutputClosed(fake.ctx);
    EXPECT_EQ(fake.run.failStatus, "");
    EXPECT_EQ(fake.log.Filter({"output", "mci", "form1.status"}),
              (std::vector<std::string>{"output.clear", "output.hide", "mci.command stop",
                                        "mci.command close", "form1.status \"~\""}));
}

TEST(Handlers, ActOutsideAWaitToo) {
    FakePlatform fake;
    fake.run.tickTarget = 4;
    OnContinue(fake.ctx);
    EXPECT_EQ(fake.run.continueFlag, 1);
    // OnContinue moves the count up to the target, so a timer wait counts as over.
    EXPECT_EQ(fake.run.tickCount, 4);
    fake.run.tickCount = 32767;
    OnTimerTick(fake.ctx);
    // The count stops at the largest target TIMER accepts and does not go past it.
    EXPECT_EQ(fake.run.tickCount, 32767);
}

// A picture shown from the Immediate window covers the screen with nothing waiting on it: a
// click or Escape takes it away. While something waits, or a run goes on, the picture window's
// events only do what they do in a wait.
TEST(PictureWindowEvents, AClickOrEscapeHidesAPictureNothingWaitsOn) {
    const struct {
        const char* event;
        bool running;
        bool waiting;
        bool hidden;
    } cases[] = {
        {"click", false, false, true},  {"escape", false, false, true},
        {"key a", false, false, false}, {"click", false, true, false},
        {"escape", false, true, false}, {"click", true, false, false},
        {"escape", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.running ? " in a run" : "") +
                     (c.waiting ? " in a wait" : ""));
        FakePlatform fake;
        // The new context is a copy, yet it works on the same fake, whose state is read below. It
        // is declared before the handlers, so it outlives them.
        const auto ctx = std::make_unique<EngineContext>(fake.ctx);
        const ScriptWindowEvents events = PictureEventsFor(ctx);
        fake.picture.visible = true;
        fake.run.running = c.running;
        fake.run.waiting = c.waiting;
        const std::string event = c.event;
        if (event == "click") events.onContinue();
        if (event == "escape") events.onKey(27);
        if (event == "key a") events.onKey('a');
        EXPECT_EQ(fake.picture.visible, !c.hidden);
        // What the event does to a wait stays as it was.
        EXPECT_EQ(fake.run.continueFlag, event == "key a" || event == "click" || event == "escape");
        // Escape marks FAIL even when it also hides the picture and no run is going on.
        EXPECT_EQ(fake.run.failStatus, event == "escape" ? "FAIL" : "");
    }
}

// The same through a real Immediate line: PICTURE. then a click on the picture.
TEST(PictureWindowEvents, APictureFromTheImmediateWindowGoesOnAClick) {
    FakePlatform fake;
    fake.picture.pictures["/show/x.png"] = {1500, 1500};
    const auto ctx = std::make_unique<EngineContext>(fake.ctx);
    const ScriptWindowEvents events = PictureEventsFor(ctx);
    RunImmediate(fake, "PICTURE./show/x.png");
    // The picture must be up first, or the final check would prove nothing.
    ASSERT_TRUE(fake.picture.visible);
    events.onContinue();
    EXPECT_FALSE(fake.picture.visible);
}

}  // namespace
}  // namespace corvelle::testing
