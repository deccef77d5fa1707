/*
 * Runs RunCommand and SyntaxCheckCommand on a FakePlatform, which gives queued answers to the
 * boxes and writes what happens to a log. The tests then filter that log to see which boxes came
 * up and whether the script produced output. The remembered answer lives outside the fake, so it
 * carries over from one FakePlatform to the next, and a test that sets it has to clear it again.
 */
#include "editor/run_commands.h"

#include <gtest/gtest.h>

#include "editor/remembered_choices.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

struct RunCase {
    const char* name;
    std::string text;
    int answer;
    bool ran;  // the script's ECHO reached the output list
    // The message boxes expected, in order, the question itself included.
    std::vector<std::string> boxes;
};

TEST(RunCommand, AnswersToTheCheckQuestion) {
    const std::string ask = "msgbox 35 \"Run\" \"Check syntax before running?\"";
    const RunCase cases[] = {
        {"cancel does nothing", "ECHO.x", box::kAnswerCancel, false, {ask}},
        {"no runs at once", "ECHO.x", box::kAnswerNo, true, {ask}},
        {"yes checks silently then runs", "ECHO.x", box::kAnswerYes, true, {ask}},
        {"yes with a faulty last line runs nothing",
         "ECHO.x\r\nBAD.",
         box::kAnswerYes,
         false,
         {ask, "msgbox 16 \"CHECK FAILED\" \"Error in command line(2):\\rBAD.\""}},
        {"yes with a faulty first line runs nothing",
         "BAD.\r\nECHO.x",
         box::kAnswerYes,
         false,
         {ask, "msgbox 16 \"CHECK FAILED\" \"Error in command line(1):\\rBAD.\""}},
    };
    for (const RunCase& c : cases) {
        // A new fake for each case keeps boxes and output of one case out of the next.
        FakePlatform fake;
        fake.boxes.answers = {c.answer};
        // False when nothing was checked or run.
        EXPECT_EQ(RunCommand(fake.ctx, c.text), c.answer != box::kAnswerCancel) << c.name;
        std::vector<std::string> boxes;
        // The space after msgbox matters: it leaves out the "msgbox.answer" lines that the fake
        // logs as well.
        for (const auto& line : fake.log.Filter({"msgbox "})) boxes.push_back(line);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // With "ECHO.x" before "BAD." this shows that the whole text is checked first: the good
        // line must not run either.
        EXPECT_EQ(!fake.log.Filter({"output.append \"x\""}).empty(), c.ran) << c.name;
        if (c.answer != box::kAnswerCancel) {
            EXPECT_EQ(fake.mainWindow.statusText, "~") << c.name;
        }
    }
}

// "Don't ask again" keeps a Yes or a No for every later Run, until it is forgotten; a Cancel
// is never kept.
TEST(RunCommand, ADontAskAgainAnswerIsGivenByItselfUntilForgotten) {
    // Gives back how often the question and the failure box appeared. The faulty second line tells
    // the two ways apart: a check reports it in a box, a run without a check does not. An answer
    // of 0 queues none, for a run that should not ask.
    const auto run = [](int answer, bool tick) {
        FakePlatform fake;
        if (answer != 0) fake.boxes.answers = {answer};
        fake.boxes.checks = {tick};
        RunCommand(fake.ctx, "ECHO.x\r\nBAD.");
        return std::make_pair(fake.log.Filter({"msgbox 35"}).size(),
                              fake.log.Filter({"msgbox 16 \"CHECK FAILED\""}).size());
    };
    EXPECT_EQ(run(box::kAnswerCancel, true), std::make_pair(std::size_t{1}, std::size_t{0}));
    // 0 stands for nothing remembered, so the ticked Cancel left no trace.
    EXPECT_EQ(RememberedRunAnswer(), 0);
    EXPECT_EQ(run(box::kAnswerYes, true), std::make_pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(RememberedRunAnswer(), box::kAnswerYes);
    // Asked no more: it checks, as Yes did.
    EXPECT_EQ(run(0, false), std::make_pair(std::size_t{0}, std::size_t{1}));
    // Storing 0 forgets the Yes; without it the next run would not ask.
    RememberRunAnswer(0);
    // A No without the tick is asked for and not kept, which also leaves nothing remembered for
    // later tests.
    EXPECT_EQ(run(box::kAnswerNo, false), std::make_pair(std::size_t{1}, std::size_t{0}));
    EXPECT_EQ(RememberedRunAnswer(), 0);
}

TEST(SyntaxCheckCommand, SaysOkAlsoAfterARunThatCheckedFirst) {
    FakePlatform fake;
    fake.boxes.answers = {box::kAnswerYes};
    RunCommand(fake.ctx, "ECHO.x");
    // Drops the question logged by the run, so that only the check's own box is counted.
    fake.log.Clear();
    SyntaxCheckCommand(fake.ctx, "ECHO.x");
    EXPECT_EQ(fake.log.Filter({"msgbox"}),
              std::vector<std::string>{"msgbox 64 \"CHECK OK\" \"Syntax appears to be OK.\""});
    EXPECT_TRUE(fake.run.checkMode) << "check mode stays on after a check";
    EXPECT_TRUE(fake.log.Filter({"output.show"}).empty()) << "a check shows no output window";
}

}  // namespace
}  // namespace corvelle::testing
