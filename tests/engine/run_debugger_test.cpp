/*
 * Runs short scripts on the fake platform with a debugger attached and checks where the run
 * pauses, what it carries out and what the debugger's view is told. The view and the platform
 * write to one transcript, so a test can compare the order of pauses, events and output by
 * filtering that log. RunScript returns only when the run is over, so whatever the user does
 * during a pause has to be queued beforehand, in the order in which the run will take it. A check
 * or a run without the debugger must leave the view silent.
 */
#include "engine/run_debugger.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/run_driver.h"
#include "engine/wait_commands.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

// Turns each callback into a log line that starts with "debug.", so the filter "debug" selects
// them all and "debug.paused" only the pauses.
class RecordingView : public DebuggerView {
public:
    explicit RecordingView(Transcript& log) : log_(log) {}
    void RunStarted() override { log_.Add("debug.start"); }
    void RunEnded() override { log_.Add("debug.end"); }
    void Paused(std::int64_t line) override { log_.Add("debug.paused " + std::to_string(line)); }
    void Resumed() override { log_.Add("debug.resumed"); }
    void ProblemReported(std::int64_t line, const std::string& text) override {
        log_.Add("debug.problem " + std::to_string(line) + " " + Quote(text));
    }

private:
    // Not owned: the transcript must outlive the view.
    Transcript& log_;
};

// The fake platform with a debugger; what the user does while paused is queued as events.
struct Debugged {
    Debugged() { fake.mainWindow.logStatus = false; }

    // Splits at white space, so an event that has an argument cannot be passed here: "notify 1"
    // would arrive as two events, "notify" and "1". Such events go straight to fake.Queue. Calls
    // add to the same queue, so they can be mixed as long as their order is that of the run.
    void Queue(const std::string& commands) {
        std::istringstream in(commands);
        std::string word;
        while (in >> word) {
            if (word == "continue") {
                // The event keeps a pointer to this object, so a Debugged must not be copied or
                // moved once commands are queued. The word is also the event's name in the log, as
                // in "event continue".
                fake.system.events.emplace_back(word, [this] { debugger.Continue(); });
            } else if (word == "step") {
                fake.system.events.emplace_back(word, [this] { debugger.Step(); });
            } else {
                // The key event contains a space and would not survive the splitting above, hence
                // the one-word name "escape".
                fake.Queue(word == "escape" ? "key 27" : word);
            }
        }
    }
    // Runs with the debugger; the plan's debugger is set here.
    void Run(const std::string& text, RunPlan plan = {}) {
        // Replaces whatever the caller put there, so a plan built with a null debugger still runs
        // with this one.
        plan.debugger = &debugger;
        // A test of a check has to call RunScript itself, because this line would turn its check
        // into a run.
        fake.run.checkMode = false;
        RunScript(fake.ctx, text, plan);
    }
    std::vector<std::string> Log(const std::vector<std::string>& prefixes = {
                                     "debug.paused", "output.append", "event"}) const {
        return fake.log.Filter(prefixes);
    }

    // The order of these three matters: the view refers to the log inside fake and the debugger to
    // the view. Members are built from top to bottom and destroyed in reverse, so neither
    // reference outlives its target.
    FakePlatform fake;
    RecordingView view{fake.log};
    RunDebugger debugger{view};
};

// Lines 1 to 7; line 7 has no line break after it.
const std::string kScript =
    "ECHO.one\r\n"     // 1
    "; a comment\r\n"  // 2
    "\r\n"             // 3
    "Y.ECHO.yes\r\n"   // 4
    "ECHO.two\r\n"     // 5
    "N.ECHO.no\r\n"    // 6
    "ECHO.last";       // 7

TEST(RunDebugger, PausesOnlyBeforeLinesThatCarryOutACommand) {
    const struct {
        const char* why;
        std::vector<std::int64_t> breakpoints;
        std::string commands;
        std::vector<std::string> paused;
    } cases[] = {
        {"a plain line", {5}, "continue", {"debug.paused 5"}},
        // Before any answer, Y. and N. lines do not run; comments and empty lines do nothing.
        {"lines where nothing runs", {2, 3, 4, 6}, "", {}},
        {"the last line without a line break", {7}, "continue", {"debug.paused 7"}},
        {"two in a row, each continued",
         {1, 5},
         "continue continue",
         {"debug.paused 1", "debug.paused 5"}},
        {"lines past the end", {8, 100}, "", {}},
        // A step runs one line and pauses before the next line that runs.
        {"stepping from the first line",
         {1},
         "step step step",
         {"debug.paused 1", "debug.paused 5", "debug.paused 7"}},
        {"a step, then on to the next breakpoint",
         {1, 7},
         "step continue continue",
         {"debug.paused 1", "debug.paused 5", "debug.paused 7"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps breakpoints, log and queue from carrying over.
        Debugged d;
        d.debugger.SetBreakpoints(c.breakpoints);
        d.Queue(c.commands);
        d.Run(kScript);
        EXPECT_EQ(d.Log({"debug.paused"}), c.paused) << c.why;
        // A command left in the queue means that the run paused less often than the row expects.
        EXPECT_TRUE(d.fake.system.events.empty()) << c.why << ": every command was taken";
        // The output is the same for every row: a pause must neither skip a line nor run it twice.
        EXPECT_EQ(d.Log({"output.append"}),
                  (std::vector<std::string>{"output.append \"one\"", "output.append \"two\"",
                                            "output.append \"last\""}))
            << c.why;
        EXPECT_FALSE(d.debugger.Running());
        EXPECT_FALSE(d.fake.run.waiting);
    }
}

TEST(RunDebugger, APausedLineRunsOnlyOnceTheUserGoesOn) {
    Debugged d;
    d.debugger.SetBreakpoints({5});
    // While paused the run counts as waiting, so that the Run commands stay out of use.
    d.fake.system.events.emplace_back("look", [&d] {
        EXPECT_TRUE(d.debugger.Paused());
        EXPECT_TRUE(d.fake.run.waiting);
        EXPECT_TRUE(d.fake.run.running);
    });
    d.Queue("continue");
    d.Run(kScript);
    EXPECT_EQ(
        d.fake.log.Filter({"debug", "output.append", "event"}),
        (std::vector<std::string>{"debug.start", "output.append \"one\"", "debug.paused 5",
                                  "event look", "event continue", "debug.resumed",
                                  "output.append \"two\"", "output.append \"last\"", "debug.end"}));
    EXPECT_EQ(d.fake.mainWindow.statusText, "~");
}

// Both prefixed lines have a breakpoint but only one command is queued, since a single answer lets
// just one of them run.
TEST(RunDebugger, TheAnswerGivenDecidesWhetherAPrefixedLinePauses) {
    const std::string text =
        "QUESTION.Go on?\r\n"  // 1
        "Y.ECHO.yes\r\n"       // 2
        "N.ECHO.no\r\n"        // 3
        "ECHO.end";            // 4
    for (const int answer : {box::kAnswerYes, box::kAnswerNo}) {
        Debugged d;
        d.debugger.SetBreakpoints({2, 3});
        d.fake.boxes.answers = {answer};
        d.Queue("continue");
        d.Run(text);
        EXPECT_EQ(d.Log({"debug.paused"}),
                  std::vector<std::string>{answer == box::kAnswerYes ? "debug.paused 2"
                                                                     : "debug.paused 3"});
    }
}

TEST(RunDebugger, StepsIntoWaitsAndQuestions) {
    // Each step runs its line to the end of its wait (ticks, a click, an answer) and pauses
    // before the next.
    const std::string text =
        "TIMER.2\r\n"          // 1
        "QUESTION.Yes?\r\n"    // 2
        "Y.ECHO.answered\r\n"  // 3
        "PAUSE.\r\n"           // 4
        "ECHO.end";            // 5
    Debugged d;
    d.debugger.SetBreakpoints({1});
    d.fake.boxes.answers = {box::kAnswerYes};
    d.Queue("step tick tick step step step click step");
    d.Run(text);
    EXPECT_EQ(d.Log({"debug.paused", "event", "msgbox", "output.append"}),
              (std::vector<std::string>{
                  "debug.paused 1", "event step", "event tick", "event tick", "debug.paused 2",
                  "event step", "msgbox 36 \"Question\" \"Yes?\"", "msgbox.answer 6",
                  "debug.paused 3", "event step", "output.append \"answered\"", "debug.paused 4",
                  "event step", "output.append \"Press any key to continue...\"", "event click",
                  "debug.paused 5", "event step", "output.append \"end\""}));
}

TEST(RunDebugger, AStepIntoWaitEosReturnsWhenTheSoundHasEnded) {
    Debugged d;
    d.debugger.SetBreakpoints({1});
    d.Queue("step step");
    d.fake.Queue("notify 1");  // the sound has played to its end
    d.Queue("step");
    d.Run("PLAYWAVE.a.wav\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(d.Log({"debug.paused", "event", "output.append"}),
              (std::vector<std::string>{"debug.paused 1", "event step", "debug.paused 2",
                                        "event step", "event notify 1", "debug.paused 3",
                                        "event step", "output.append \"after\""}));
}

TEST(RunDebugger, EscapeOrClosingTheOutputWhilePausedEndsTheRunWithTheAbortCleanUp) {
    for (const char* interruption : {"escape", "close-output"}) {
        Debugged d;
        d.debugger.SetBreakpoints({5});
        // No continue follows, so the interruption alone has to get the run out of its pause.
        d.Queue(interruption);
        d.Run(kScript);
        EXPECT_EQ(d.Log({"output.append"}), std::vector<std::string>{"output.append \"one\""})
            << interruption << ": nothing after the paused line runs";
        EXPECT_EQ(d.fake.run.failStatus, kFail) << interruption;
        EXPECT_FALSE(d.fake.output.visible) << interruption;
        EXPECT_EQ(d.fake.mainWindow.statusText, "~") << interruption;
        EXPECT_FALSE(d.fake.run.runAllowed) << interruption;
        // The view must hear of the end exactly once, also when the run is aborted.
        EXPECT_EQ(d.fake.log.Filter({"debug.end"}).size(), 1u) << interruption;
        EXPECT_FALSE(d.debugger.Paused()) << interruption;
    }
}

TEST(RunDebugger, BreakpointsChangedWhilePausedCountForTheRestOfTheRun) {
    Debugged d;
    d.debugger.SetBreakpoints({1});
    d.fake.system.events.emplace_back("set 7, clear 1", [&d] { d.debugger.SetBreakpoints({7}); });
    d.Queue("continue continue");
    d.Run(kScript);
    EXPECT_EQ(d.Log({"debug.paused"}),
              (std::vector<std::string>{"debug.paused 1", "debug.paused 7"}));
    // Nothing is kept of the breakpoints but the set itself.
    EXPECT_EQ(d.debugger.Breakpoints(), std::vector<std::int64_t>{7});
}

TEST(RunDebugger, PauseFromStopsAtTheFirstLineThatRunsAndOnlyForItsRun) {
    Debugged d;
    RunPlan toLine2;
    toLine2.pauseFrom = 2;  // a comment, an empty line and a Y. line come before line 5
    d.Queue("continue");
    d.Run(kScript, toLine2);
    d.Run(kScript);
    EXPECT_EQ(d.Log({"debug.paused"}), std::vector<std::string>{"debug.paused 5"});
}

TEST(RunDebugger, ACheckIgnoresBreakpoints) {
    Debugged d;
    d.debugger.SetBreakpoints({1, 5, 7});
    d.fake.run.checkMode = true;
    // Called directly because Debugged::Run would switch check mode off.
    RunScript(d.fake.ctx, kScript, RunPlan{1, 100, &d.debugger, 1});
    // The filter also covers "debug.start" and "debug.end": a check is not announced to the view
    // as a run.
    EXPECT_TRUE(d.Log({"debug"}).empty());
    EXPECT_EQ(d.fake.log.Filter({"msgbox"}).size(), 1u) << "Syntax appears to be OK.";
}

TEST(RunDebugger, ARangeRunsItsLinesUnderTheirNumbersInTheWholeText) {
    const std::string text =
        "ECHO.1\r\n"
        "ECHO.2\r\n"
        "NOPE.3\r\n"
        "ECHO.4\r\n"
        "ECHO.5";
    const struct {
        std::int64_t first, last;
        std::vector<std::string> items;
    } cases[] = {
        {3, 4, {"\"Error in command line parameter.\"", "\"4\""}},
        {4, 100, {"\"4\"", "\"5\""}},
        {5, 5, {"\"5\""}},
        {1, 1, {"\"1\""}},
        {6, 9, {}},
    };
    for (const auto& c : cases) {
        Debugged d;
        d.Run(text, RunPlan{c.first, c.last, nullptr});
        std::vector<std::string> items;
        // 14 is the length of "output.append " with its space, which leaves the quoted item.
        for (const std::string& line : d.Log({"output.append "})) items.push_back(line.substr(14));
        EXPECT_EQ(items, c.items) << c.first << ".." << c.last;
        EXPECT_EQ(d.fake.mainWindow.statusText, "~");
    }
    // A check of a range names the failing line by its number in the whole text.
    Debugged d;
    d.fake.run.checkMode = true;
    RunScript(d.fake.ctx, text, RunPlan{2, 3, nullptr});
    const auto failed = d.fake.log.Filter({"msgbox 16 \"CHECK FAILED\""});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Error in command line(3)"), std::string::npos);
}

TEST(RunDebugger, CollectsTheFailuresARunReportsWithTheirLines) {
    const std::string text =
        "ECHO.fine\r\n"             // 1
        "NOPE.\r\n"                 // 2
        "RUN.no-such-program\r\n"   // 3
        "PLAYWAVE.missing.wav\r\n"  // 4
        "COPY.a,b\r\n"              // 5
        "DEL.none*\r\n";            // 6, then an empty last line 7: no fault of the script
    Debugged d;
    d.fake.device.unplayable = {"/doc/missing.wav"};
    d.fake.system.copySucceeds = false;
    d.fake.system.deleteResult = {0, {}, {}};
    d.Run(text);
    const auto problems = d.Log({"debug.problem"});
    ASSERT_EQ(problems.size(), 5u) << d.fake.log.Joined();
    EXPECT_EQ(problems[0], "debug.problem 2 \"Error in command line parameter.\"");
    EXPECT_EQ(problems[1], "debug.problem 3 \"Error file not found.\"");
    // A match at position 0 means the text starts this way; the rest of the message is left open.
    EXPECT_EQ(problems[2].rfind("debug.problem 4 \"Could not play", 0), 0u) << problems[2];
    EXPECT_EQ(problems[3].rfind("debug.problem 5 \"Could not copy", 0), 0u) << problems[3];
    EXPECT_EQ(problems[4], "debug.problem 6 \"No file to delete matches \\\"none*\\\".\"");
    // The output list gets the same items as without a debugger.
    FakePlatform plain;
    // The second platform is given the same failures, so the debugger is the only difference
    // between the two output lists.
    plain.device.unplayable = d.fake.device.unplayable;
    plain.system.copySucceeds = false;
    plain.system.deleteResult = {0, {}, {}};
    plain.Run(text);
    EXPECT_EQ(plain.log.Filter({"output.append"}), d.Log({"output.append"}));
}

TEST(RunDebugger, ARunWithoutTheDebuggerNeverPausesNorReports) {
    // The protected run and --play run without one: breakpoints set for the editor's runs have
    // no effect on them.
    Debugged d;
    d.debugger.SetBreakpoints({1, 5, 7});
    d.fake.run.checkMode = false;
    RunScript(d.fake.ctx, kScript + "\r\nNOPE.");
    EXPECT_TRUE(d.Log({"debug"}).empty());
    EXPECT_EQ(d.fake.ctx.debugger, nullptr);
}

}  // namespace
}  // namespace corvelle::testing
