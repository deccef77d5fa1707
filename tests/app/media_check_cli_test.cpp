// corvelle --check-media: the editor's media check from the command line, with and without a
// screen to fit pictures to.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/app/program_process.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_pictures.h"

namespace corvelle::testing {
namespace {

// Runs the program with --check-media on scripts in a temporary folder and compares its exit
// status and both output streams. Findings go to standard output, one line each with script, line
// number, verdict, message and start time, or as a JSON array; show lengths, totals and unreadable
// scripts go to standard error. The status is 0 when nothing is worse than a warning, 1 once a
// reference is in error, and 2 when a script cannot be read.
constexpr const char* kTimes = "\xC3\x97";  // the multiplication sign, in UTF-8

class MediaCheckCliTest : public ::testing::Test {
protected:
    MediaCheckCliTest() {
        media.Wav("chime.wav", 1.0);
        SavePicture(QuadrantImage({1600, 1200}), QString::fromStdString(Path("wide.png")), "PNG");
        TempFolder::WriteBytes(Path("show.qvx"),
                               "TITLE.Show\r\n"
                               "PLAYWAVE.chime.wav\r\n"
                               "PICTURE.wide.png\r\n"
                               "PLAYMIDI.gone.mid\r\n"
                               "Y.DEL.*.nothing\r\n"
                               "ECHO.done");
    }
    // The "Not found" message gives the full path even though the script names a bare file, so the
    // expected texts are built with this.
    std::string Path(const std::string& name) const { return media.Folder() + "/" + name; }
    ProgramRun CheckMedia(std::vector<std::string> words, bool withDisplay = false) {
        // The switch goes in front, so callers pass only what follows it: further options, then
        // scripts.
        words.insert(words.begin(), "--check-media");
        ProgramSetting setting;
        // Scripts can be named bare from here, and the report repeats each name as it was given.
        setting.folder = media.Folder();
        setting.withDisplay = withDisplay;
        return RunProgram(words, setting);
    }

    MediaFixtures media;
};

TEST_F(MediaCheckCliTest, WithoutADisplayPicturesAreReportedAtTheirOwnSize) {
    const ProgramRun run = CheckMedia({"show.qvx"});
    // The missing tune alone makes this 1; the unmatched pattern is a warning and would leave it
    // 0.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "show.qvx:2: ok: Wave sound, plays for 1.0 s. starts=0:00\n"
              "show.qvx:3: ok: 1600 " +
                  std::string(kTimes) +
                  " 1200 pixels, its own size: there is no screen to fit it to. starts=0:00\n"
                  "show.qvx:4: error: Not found: " +
                  Path("gone.mid") +
                  " starts=0:00\n"
                  "show.qvx:5: warning: Matches no file now. starts=0:00\n");
    EXPECT_EQ(run.err,
              "show.qvx: Show length about 0:00, no waits for the user\n"
              "2 problems in 4 references; no screen: pictures are reported at their own size\n");
}

TEST_F(MediaCheckCliTest, WithADisplayPicturesAreFittedToItsScreen) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs the X display of ./test";
    const ProgramRun run = CheckMedia({"show.qvx"}, true);
    EXPECT_EQ(run.status, 1);
    // The picture keeps its shape: on a screen of 1280 by 1024 the width is the tighter side, 1280
    // / 1600 = 0.8, and 1200 * 0.8 = 960.
    EXPECT_NE(run.out.find("show.qvx:3: ok: 1600 " + std::string(kTimes) +
                           " 1200 pixels, shown at "
                           "1280 " +
                           kTimes + " 960. starts=0:00\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err,
              "show.qvx: Show length about 0:00, no waits for the user\n"
              "2 problems in 4 references\n");
}

TEST_F(MediaCheckCliTest, WarningsAloneGiveZeroAndAnUnreadableScriptGivesTwo) {
    TempFolder::WriteBytes(Path("warned.qvx"), "DEL.*.nothing\r\nPLAYWAVE.chime.wav\r\n");
    TempFolder::WriteBytes(Path("plain.qvx"), "ECHO.nothing to look at\r\n");
    const ProgramRun warned = CheckMedia({"warned.qvx", "plain.qvx"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.out,
              "warned.qvx:1: warning: Matches no file now. starts=0:00\n"
              "warned.qvx:2: ok: Wave sound, plays for 1.0 s. starts=0:00\n");
    // The totals run over both scripts: plain.qvx adds no reference but still gets its length
    // line.
    EXPECT_EQ(warned.err,
              "warned.qvx: Show length about 0:00, no waits for the user\n"
              "plain.qvx: Show length about 0:00, no waits for the user\n"
              "1 problem in 2 references; no screen: pictures are reported at their own size\n");

    const ProgramRun missing = CheckMedia({"warned.qvx", "nowhere.qvx", "show.qvx"});
    // The unreadable script outranks the error in show.qvx, which alone would give 1, and the
    // script after it is still checked.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("corvelle: nowhere.qvx: No such file or directory\n"),
              std::string::npos);
    EXPECT_NE(missing.out.find("show.qvx:4: error: "), std::string::npos);
}

TEST_F(MediaCheckCliTest, JsonNamesEachReferenceWithItsVerdict) {
    const ProgramRun run = CheckMedia({"--format=json", "show.qvx"});
    EXPECT_EQ(run.status, 1);
    QJsonParseError error{};
    const QJsonArray findings =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const struct {
        int line;
        const char* severity;
        QString message;
    } expected[] = {
        {2, "ok", "Wave sound, plays for 1.0 s."},
        {3, "ok",
         QString::fromUtf8("1600 \u00D7 1200 pixels, its own size: there is no screen to "
                           "fit it to.")},
        {4, "error", QString::fromStdString("Not found: " + Path("gone.mid"))},
        {5, "warning", "Matches no file now."},
    };
    // Stops here on a different count, since the loop indexes expected by the position of each
    // finding.
    ASSERT_EQ(findings.size(), std::size(expected)) << run.out;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const QJsonObject finding = findings[i].toObject();
        EXPECT_EQ(finding["file"].toString(), "show.qvx");
        EXPECT_EQ(finding["line"].toInt(), expected[i].line);
        EXPECT_EQ(finding["severity"].toString(), expected[i].severity);
        EXPECT_EQ(finding["message"].toString(), expected[i].message);
        EXPECT_EQ(finding["starts"].toString(), "0:00");
    }
}

TEST_F(MediaCheckCliTest, EachLineSaysWhenItStartsAndWaitingLinesAreNotes) {
    TempFolder::WriteBytes(Path("timed.qvx"),
                           "TIMER.3\r\nPLAYWAVE.chime.wav\r\nWAITEOS.\r\nTIMER.2\r\n"
                           "PAUSE.\r\nPICTURE.wide.png\r\n");
    const ProgramRun run = CheckMedia({"timed.qvx"});
    EXPECT_EQ(run.status, 0);
    // TIMER.3 moves the clock to 0:03; PLAYWAVE takes no time of its own, WAITEOS. adds the
    // sound's 1.0 s, and TIMER.2 then ends at 0:06. How long the user takes at PAUSE. is unknown,
    // so the line after it counts from the end of that wait, marked by a plus.
    EXPECT_EQ(run.out,
              "timed.qvx:1: note: Waits 3 seconds. starts=0:00\n"
              "timed.qvx:2: ok: Wave sound, plays for 1.0 s. starts=0:03\n"
              "timed.qvx:3: note: Waits 1.0 s for the end of the sound of line 2. starts=0:03\n"
              "timed.qvx:4: note: Waits 2 seconds. starts=0:04\n"
              "timed.qvx:5: note: Waits for a key or a click. starts=0:06\n"
              "timed.qvx:6: ok: 1600 " +
                  std::string(kTimes) +
                  " 1200 pixels, its own size: there is no screen to fit it to. starts=+0:00\n");
    EXPECT_EQ(run.err,
              "timed.qvx: Show length about 0:06, plus 1 wait for the user\n"
              "No problems in 2 references; no screen: pictures are reported at their own size\n");

    const ProgramRun json = CheckMedia({"--format=json", "timed.qvx"});
    const QJsonArray findings =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    ASSERT_EQ(findings.size(), 6) << json.out;
    EXPECT_EQ(findings[0].toObject()["severity"].toString(), "note");
    EXPECT_EQ(findings[3].toObject()["starts"].toString(), "0:04");
    EXPECT_EQ(findings[5].toObject()["starts"].toString(), "+0:00");
}

}  // namespace
}  // namespace corvelle::testing
