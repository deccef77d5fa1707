/*
 * Executes picture, label and colour lines against a fake platform and checks the log of calls it
 * records as well as the state its windows are left in. A test puts a line into the run state,
 * calls ExecuteLine, and then reads the log or the fake's fields. The log grows until it is
 * cleared, so tests that compare a whole transcript clear it between steps. The last test sends a
 * complete script through the fake's Run instead, to see what remains when a run ends.
 */
#include "engine/picture_commands.h"

#include <gtest/gtest.h>

#include "engine/line_executor.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

// A fake whose screen is 640 x 480 pixels (9600 x 7200 twips), with a few pictures in the
// document folder.
class PictureCommands : public ::testing::Test {
protected:
    PictureCommands() {
        fake.mainWindow.logStatus = false;
        // Sizes are in twips. Relative names in the scripts resolve to /doc/, and a path without
        // an entry fails to load.
        fake.picture.pictures = {
            {"/doc/small.bmp", {4500, 3000}},   {"/doc/wide.jpg", {12000, 6000}},
            {"/doc/tall.gif", {6000, 9000}},    {"/doc/  Photos/Beach.JPG", {4500, 3000}},
            {"/doc/broken.jpg", {12000, 6000}}, {"/abs/Pic.bmp", {1500, 1500}},
        };
        // Has a size above, so it loads and is placed like wide.jpg, and fails at the drawing step
        // instead.
        fake.picture.undrawable = {"/doc/broken.jpg"};
    }

    // ExecuteLine takes its line from the run state, not as an argument. The result is the whole
    // log since the last Clear, including entries from earlier calls.
    std::vector<std::string> Lines(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            fake.run.currentLine = line;
            ExecuteLine(fake.ctx);
        }
        return fake.log.Lines();
    }

    FakePlatform fake;
};

TEST_F(PictureCommands, ShowsFitsAndLabelsEachPicture) {
    using Expected = std::vector<std::string>;
    const struct {
        std::string line;
        Expected transcript;
    } cases[] = {
        {"PICTURE.small.bmp",
         {"viewpic.image.hide", "viewpic.load \"/doc/small.bmp\"",
          "viewpic.image 2550,2100 4500x3000", "viewpic.label \"small.bmp\"", "viewpic.show"}},
        // Fitted to the width: the busy pointer covers the drawing.
        {"picture.wide.jpg",
         {"viewpic.image.hide", "viewpic.load \"/doc/wide.jpg\"", "app.pointer busy",
          "viewpic.image 0,1200 9600x4800 stretched", "app.pointer default",
          "viewpic.label \"wide.jpg\"", "viewpic.show"}},
        {"PICTURE.tall.gif",
         {"viewpic.image.hide", "viewpic.load \"/doc/tall.gif\"",
          "viewpic.image 2400,0 4800x7200 stretched", "viewpic.label \"tall.gif\"",
          "viewpic.show"}},
        // The path is used and shown as written: letter case and leading blanks stay.
        {"PICTURE.  Photos/Beach.JPG",
         {"viewpic.image.hide", "viewpic.load \"/doc/  Photos/Beach.JPG\"",
          "viewpic.image 2550,2100 4500x3000", "viewpic.label \"  Photos/Beach.JPG\"",
          "viewpic.show"}},
        {"PICTURE./abs/Pic.bmp",
         {"viewpic.image.hide", "viewpic.load \"/abs/Pic.bmp\"",
          "viewpic.image 4050,2850 1500x1500", "viewpic.label \"/abs/Pic.bmp\"", "viewpic.show"}},
        // Not there, not a picture, or a picture that cannot be decoded: one message, the
        // window is not shown and the label keeps its text.
        {"PICTURE.missing.bmp",
         {"viewpic.image.hide", "viewpic.load \"/doc/missing.bmp\" failed",
          "output.append \"Error file not found.\""}},
        {"PICTURE.",
         {"viewpic.image.hide", "viewpic.load \"\" failed",
          "output.append \"Error file not found.\""}},
        {"PICTURE.broken.jpg",
         {"viewpic.image.hide", "viewpic.load \"/doc/broken.jpg\"", "app.pointer busy",
          "viewpic.image 0,1200 9600x4800 stretched failed", "app.pointer default",
          "output.append \"Error file not found.\""}},
    };
    for (const auto& c : cases) {
        // The fake lives on through the loop, so without this a case would also see the
        // transcripts before it.
        fake.log.Clear();
        EXPECT_EQ(Lines({c.line}), c.transcript) << c.line;
    }
}

// The missing file costs the window its picture but not its label: the text still names small.bmp,
// since the label is set after a successful load. The error goes to the output window and
// failStatus stays empty.
TEST_F(PictureCommands, AFailedPictureLeavesTheShownWindowUpWithoutAPicture) {
    Lines({"PICTURE.small.bmp", "PICTURE.missing.bmp"});
    EXPECT_TRUE(fake.picture.visible);
    EXPECT_FALSE(fake.picture.imageVisible) << "the old picture was hidden before the load";
    EXPECT_EQ(fake.picture.labelText, "small.bmp");
    EXPECT_EQ(fake.output.items, std::vector<std::string>{"Error file not found."});
    EXPECT_EQ(fake.run.failStatus, "");
}

TEST_F(PictureCommands, ANewPictureHidesTheOldOneFirst) {
    Lines({"PICTURE.small.bmp"});
    // Makes the first log entry below the first call of the second picture.
    fake.log.Clear();
    Lines({"PICTURE.tall.gif"});
    const auto& lines = fake.log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "viewpic.image.hide");
    EXPECT_EQ(fake.picture.imageRect, (TwipRect{2400, 0, 4800, 7200}));
    EXPECT_EQ(fake.picture.labelText, "tall.gif");
}

// The colours are logged with blue first: 255.128.000 becomes &H0080FF, with red in the last two
// digits. SHOWIFN and HIDEIFN act the same with or without text after the dot.
TEST_F(PictureCommands, LabelAndColourCommandsLeaveTheWindowAsItIs) {
    EXPECT_EQ(Lines({"SHOWIFN.anything", "HIDEIFN. x", "SHOWIFN.", "PBCOLOUR.255.128.000",
                     "Y.PBCOLOUR.000.000.255"}),
              (std::vector<std::string>{"viewpic.label show", "viewpic.label hide",
                                        "viewpic.label show", "viewpic.backcolour &H0080FF"}))
        << "the prefixed line is skipped before any question";
    // With this answer stored, the Y. line that was skipped above is carried out.
    fake.run.lastAnswer = 6;
    fake.log.Clear();
    // With the answer prefix the fields move along with the command word.
    EXPECT_EQ(
        Lines({"Y.PBCOLOUR.000.000.255", "PBCOLOUR.0,255,0", "PBCOLOUR.999.999.999", "PBCOLOUR."}),
        (std::vector<std::string>{"viewpic.backcolour &HFF0000", "viewpic.backcolour &H000500",
                                  "viewpic.backcolour &HFFFFFF", "viewpic.backcolour &H000000"}));
    EXPECT_FALSE(fake.picture.visible);

    // The colour set while hidden is the one the next picture shows on.
    Lines({"PBCOLOUR.010.020.030", "PICTURE.small.bmp"});
    EXPECT_TRUE(fake.picture.visible);
    // 10, 20 and 30 are 0A, 14 and 1E in hex, stored with blue first.
    EXPECT_EQ(fake.picture.backColour, 0x1E140Au);
    EXPECT_TRUE(fake.picture.labelVisible);
}

// The colour is changed as a whole or not at all: the first field, 000, is valid, but red keeps
// its 100, which is 0x64. The message quotes the fields as written.
TEST_F(PictureCommands, ANegativeColourIsReportedAndChangesNothing) {
    Lines({"PBCOLOUR.100.100.100", "PBCOLOUR.000.-01.000"});
    EXPECT_EQ(fake.picture.backColour, 0x646464u);
    EXPECT_EQ(fake.output.items,
              std::vector<std::string>{
                  "Picture background colour components cannot be negative: \"000.-01.000\"."});
}

TEST_F(PictureCommands, EchoAfterAPictureHidesThePictureWindow) {
    fake.mainWindow.editorText = "";
    Lines({"PICTURE.wide.jpg", "ECHO.Hello"});
    EXPECT_FALSE(fake.picture.visible);
    EXPECT_EQ(fake.output.items, std::vector<std::string>{"Hello"});
    // Reduced to these three kinds of entry, the log shows the order: the picture window is hidden
    // before the text is added.
    const auto tail = fake.log.Filter({"viewpic.show", "viewpic.hide", "output.append"});
    EXPECT_EQ(tail, (std::vector<std::string>{"viewpic.show", "viewpic.hide",
                                              "output.append \"Hello\""}));
}

// Ending the run hides the window but resets nothing else, so label, text and colour remain. The
// blue value 128 is 0x80 and lands in the top byte, giving 0x800000.
TEST_F(PictureCommands, ARunEndsWithThePictureWindowHiddenAndItsStateKept) {
    // Queued before the run starts, because Run goes through the whole script, PAUSE included, in
    // one call.
    fake.Queue("click");
    fake.Run("SHOWIFN.\r\nPBCOLOUR.000.000.128\r\nPICTURE.tall.gif\r\nPAUSE.");
    EXPECT_FALSE(fake.picture.visible);
    EXPECT_TRUE(fake.picture.labelVisible);
    EXPECT_EQ(fake.picture.labelText, "tall.gif");
    EXPECT_EQ(fake.picture.backColour, 0x800000u);
    // The PAUSE did not show the output window over the picture.
    EXPECT_EQ(fake.log.Filter({"output.show"}), std::vector<std::string>{"output.show"})
        << "only the run's own start shows it";
}

}  // namespace
}  // namespace corvelle::testing
