#include "engine/syntax_checker.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

struct CheckCase {
    const char* line;
    int lastAnswer;
    const char* verdict;
    const char* message;  // the checker's own message, or nullptr
};

// Run in every number locale: the track number check reads a number.
TEST(CheckLine, VerdictsInEveryLocale) {
    const CheckCase cases[] = {
        {";anything at all", 0, "OK", nullptr},
        {" ;blank first", 0, "FAIL", nullptr},
        {"echo.hello", 0, "OK", nullptr},
        {"ECHO", 0, "FAIL", nullptr},
        {"ECHOES.", 0, "FAIL", nullptr},
        {"", 0, "OK", nullptr},
        {"Y.ECHO.x", 0, "OK", nullptr},
        {"N.ECHO.x", 0, "OK", nullptr},
        {"Y.letters", 0, "OK", nullptr},
        {"Y.ECHO.x", 6, "OK", nullptr},
        {"Y.letters", 6, "FAIL", nullptr},
        {"N.letters", 6, "OK", nullptr},
        {"N.letters", 7, "FAIL", nullptr},
        {"Y.letters", 7, "OK", nullptr},
        {"Y.", 6, "FAIL", nullptr},
        {"Y.", 0, "OK", nullptr},
        {"Y.", 7, "OK", nullptr},
        {"Y.;text", 6, "FAIL", nullptr},
        {"FONT.Arial", 0, "OK", nullptr},
        {"y.font.Arial", 6, "OK", nullptr},
        {"TIMER.ten", 0, "OK", nullptr},
        {"SIZE.", 0, "OK", nullptr},
        {"PICTURE.", 0, "OK", nullptr},
        {"CDTRACK.3", 0, "OK", nullptr},
        {"CDTRACK. 5", 0, "OK", nullptr},
        {"CDTRACK.2 go", 0, "OK", nullptr},
        {"CDTRACK.-1", 0, "OK", nullptr},
        {"CDTRACK..5", 0, "OK", nullptr},
        {"CDTRACK.0.4", 0, "OK", nullptr},
        {"CDTRACK.", 0, "FAIL", nullptr},
        {"CDTRACK.0", 0, "FAIL", nullptr},
        {"CDTRACK.word", 0, "FAIL", nullptr},
        {"COPY.file", 0, "FAIL", "No destination file entry!"},
        {"COPY.,file", 0, "FAIL", "No source file entry!"},
        {"COPY.file,", 0, "FAIL", "No destination file entry!"},
        {"COPY.a,b", 0, "OK", nullptr},
        {"COPY. , ", 0, "OK", nullptr},
        {"COPY.a,b,c", 0, "OK", nullptr},
        {"DEL.", 0, "FAIL", "Must enter file name to delete."},
        {"DEL.x.txt", 0, "OK", nullptr},
        {"del.X.TXT", 0, "OK", nullptr},
        {"SHOWIFN.", 0, "OK", nullptr},
        {"HIDEIFN.", 0, "OK", nullptr},
        {"SHOW.", 0, "OK", nullptr},
        {"HIDE.", 0, "OK", nullptr},
        {"SHOWI.", 0, "FAIL", nullptr},
        {"\xE9\x63ho.", 0, "FAIL", nullptr},
    };
    for (const char* locale : kNumberLocales) {
        const ScopedNumericLocale numbers(locale);
        for (const CheckCase& c : cases) {
            FakePlatform fake;
            fake.run.currentLine = c.line;
            fake.run.lastAnswer = static_cast<std::int16_t>(c.lastAnswer);
            EXPECT_EQ(CheckLine(fake.run, fake.boxes), c.verdict)
                << "line \"" << c.line << "\" lastAnswer " << c.lastAnswer << " in " << locale;
            const auto boxes = fake.log.Filter({"msgbox"});
            if (c.message == nullptr) {
                EXPECT_TRUE(boxes.empty()) << c.line;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << c.line;
                EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
                const char* title = std::string(c.line).rfind("DEL", 0) == 0 ||
                                            std::string(c.line).rfind("del", 0) == 0
                                        ? "\"Syntax Error\" "
                                        : "\"Syntax Error.\" ";
                EXPECT_NE(boxes[0].find(title), std::string::npos) << boxes[0];
            }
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
        fake.run.currentLine = std::string(word).substr(0, std::string(word).size() - 1);
        EXPECT_EQ(CheckLine(fake.run, fake.boxes), "FAIL") << fake.run.currentLine;
    }
}

}  // namespace
}  // namespace corvelle::testing
