// A script's EXIT. closes the real main window, which offers to save the changed script first.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"

namespace corvelle::testing {
namespace {

// Runs a short script, a MIDI sound, EXIT. and a question, from the main window, with message
// boxes, sound commands and the program's end recorded in a fake's log. The fixture starts the
// program and enters the script; each test then sets the answers in the order the boxes come up,
// calls Run and compares the filtered log.
const char* const kRunPrompt = "msgbox 35 \"Run\" \"Check syntax before running?\"";
const char* const kSavePrompt = "msgbox 35 \"Tavrin 98\" \"Do you wish to save changes?\"";

class ScriptExit : public ::testing::Test {
protected:
    ScriptExit() {
        // Checked with EXPECT_, since ASSERT_ returns from the function and a constructor does not
        // allow that.
        EXPECT_TRUE(test.program.Start());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&test.form1(), testing::kWindowWaitMs));
        // Typed, so the document counts as changed.
        test.form1().SetEditorText("PLAYMIDI.tune.mid\r\nEXIT.\r\nQUESTION.Still running?");
    }

    std::vector<std::string> Prompts() const {
        // "msgbox 3" takes in boxes 35 and 36 alike, so the script's own question is kept beside
        // the two prompts.
        return test.fake.log.Filter({"msgbox 3", "mci.command", "system.end"});
    }

    TestProgram test;
};

TEST_F(ScriptExit, CancelAtTheSavePromptKeepsTheProgramAndTheRunGoing) {
    // No to the syntax check, Cancel to saving, Yes to the script's question, which is reached
    // here because Cancel lets the run go on past EXIT.
    test.fake.boxes.answers = {box::kAnswerNo, box::kAnswerCancel, box::kAnswerYes};
    test.form1().Run();
    EXPECT_EQ(Prompts(), (std::vector<std::string>{
                             kRunPrompt,
                             "mci.command stop",  // PLAYMIDI ends any sound first
                             "mci.command close",
                             "mci.command open",
                             "mci.command play",
                             kSavePrompt,
                             "msgbox 36 \"Question\" \"Still running?\"",
                             "mci.command stop",
                             "mci.command close",
                         }));
    EXPECT_EQ(test.ends, 0);
    EXPECT_TRUE(test.form1().isVisible());
    EXPECT_FALSE(test.program.document.documentSaved);
}

TEST_F(ScriptExit, NoAtTheSavePromptStopsTheDeviceAndEndsTheProgram) {
    test.fake.boxes.answers = {box::kAnswerNo, box::kAnswerNo, box::kAnswerYes};
    test.form1().Run();
    const std::vector<std::string> prompts = Prompts();
    // The end is substituted and returns, so the run goes on behind it.
    ASSERT_GE(prompts.size(), 9u);
    // Compared up to system.end, the ninth entry; what the run logs after it is left open.
    EXPECT_EQ(std::vector<std::string>(prompts.begin(), prompts.begin() + 9),
              (std::vector<std::string>{
                  kRunPrompt,
                  "mci.command stop",
                  "mci.command close",
                  "mci.command open",
                  "mci.command play",
                  kSavePrompt,
                  "mci.command stop",
                  "mci.command close",
                  "system.end",
              }));
    EXPECT_EQ(test.ends, 1);
}

}  // namespace
}  // namespace corvelle::testing
