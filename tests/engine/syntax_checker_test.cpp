/*
 * Compares the syntax checker with a shared table of lines, verdicts and messages, through both of
 * its entry points. CheckLine takes the line and the last answer from the run state and reports a
 * fault in a message box, while JudgeLine takes them as arguments and returns the verdict and
 * message. A last test holds the command words to their closing dot and to either letter case.
 */
#include "engine/syntax_checker.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "tests/support/fake_platform.h"
#include "tests/support/verdict_cases.h"

namespace corvelle::testing {
namespace {

// Run in every number locale: the track number check reads a number.
TEST(CheckLine, VerdictsInEveryLocale) {
    for (const char* locale : kNumberLocales) {
        const ScopedNumericLocale numbers(locale);
        for (const VerdictCase& c : VerdictCases()) {
            FakePlatform fake;
            fake.run.currentLine = c.line;
            fake.run.lastAnswer = static_cast<std::int16_t>(c.lastAnswer);
            EXPECT_EQ(CheckLine(fake.run, fake.boxes), c.verdict)
                << "line \"" << c.line << "\" lastAnswer " << c.lastAnswer << " in " << locale;
            const auto boxes = fake.log.Filter({"msgbox"});
            // A case without a message must show no box at all, even if its verdict is a failure.
            if (c.message == nullptr) {
                EXPECT_TRUE(boxes.empty()) << c.line;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << c.line;
                EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
                // The wanted title depends on the message: one that begins with "Must" goes with
                // the title without a full stop. The closing quote in the pattern keeps the two
                // titles apart.
                const char* title = std::string(c.message).rfind("Must", 0) == 0
                                        ? "\"Syntax Error\" "
                                        : "\"Syntax Error.\" ";
                EXPECT_NE(boxes[0].find(title), std::string::npos) << boxes[0];
            }
        }
    }
}

// The editor asks JudgeLine for its marks: it must say what CheckLine says, without a box.
TEST(JudgeLine, GivesTheCheckersVerdictAndReason) {
    for (const VerdictCase& c : VerdictCases()) {
        const LineVerdict verdict = JudgeLine(c.line, c.lastAnswer);
        EXPECT_EQ(verdict.ok, std::string(c.verdict) == "OK") << c.line << " " << c.lastAnswer;
        EXPECT_EQ(verdict.message, c.message ? c.message : "") << c.line;
        if (verdict.ok) {
            EXPECT_EQ(verdict.Reason(), "") << c.line;
        } else {
            // A line can fail without a message of its own; message then stays empty and Reason
            // falls back to a general text.
            EXPECT_EQ(verdict.Reason(), c.message ? c.message : "Error in command line parameter.")
                << c.line;
        }
    }
}

TEST(CheckLine, EveryCommandWordPasses) {
    const char* words[] = {"ECHO.",     "RUN.",      "TITLE.",    "STATUS.",  "BEEP.",
                           "EXIT.",     "CLS.",      "TIMER.",    "PAUSE.",   "SIZE.",
                           "FONT.",     "FCOLOUR.",  "BCOLOUR.",  "PICTURE.", "PBCOLOUR.",
                           "QUESTION.", "SHOW.",     "HIDE.",     "SHOWIFN.", "HIDEIFN.",
                           "PLAYWAVE.", "PLAYMIDI.", "STOPPLAY.", "WAITEOS."};
    for (const char* word : words) {
        FakePlatform fake;
        fake.run.currentLine = word;
        EXPECT_EQ(CheckLine(fake.run, fake.boxes), "OK") << word;
        std::string lower = word;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
        fake.run.currentLine = lower;
        EXPECT_EQ(CheckLine(fake.run, fake.boxes), "OK") << lower;
        // Dropping the last character takes the dot away, so "ECHO." becomes "ECHO", which must
        // fail.
        fake.run.currentLine = std::string(word).substr(0, std::string(word).size() - 1);
        EXPECT_EQ(CheckLine(fake.run, fake.boxes), "FAIL") << fake.run.currentLine;
    }
}

}  // namespace
}  // namespace corvelle::testing
