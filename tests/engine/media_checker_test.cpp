/*
 * Runs MediaChecker over short scripts against table-backed probes and compares the rows it
 * reports: verdict and detail text, or start time and waiting text for the timeline tests.
 * FindMediaReferences turns a script into references, the checker asks the probes about them, and
 * a callback copies the results into rows. The fixture holds the references and the checker as
 * members, so a test can still ask for the probe count or the show's length after the check. A
 * test fills the probe tables before it starts a check. Questions can arrive on one thread while a
 * test reads the counters on another, so the counters sit behind a mutex.
 */
#include "engine/media_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace corvelle {
namespace {

using namespace std::chrono_literals;

// Answers from tables; paths it was not told about are missing. Counts every question.
class TableProbes : public MediaProbes {
public:
    // Counts before it waits, so a test can tell that a hanging probe has been asked while the
    // call is still blocked. A path without an entry yields default facts, which the checker
    // reports as "Not found".
    FileFacts ProbeFile(const std::string& path) override {
        Count("file " + path);
        WaitIfHung(path);
        const auto found = files.find(path);
        return found != files.end() ? found->second : FileFacts{};
    }
    // The kind is ignored: one table entry answers for PLAYWAVE and PLAYMIDI alike.
    SoundFacts ProbeSound(const std::string& path, SoundKind) override {
        Count("sound " + path);
        return sounds.count(path) != 0 ? sounds.at(path) : SoundFacts{};
    }
    // A path without an entry yields default facts with an empty reason, which is why one expected
    // text in the copy test ends right after its colon.
    PictureFacts ProbePicture(const std::string& path) override {
        Count("picture " + path);
        return pictures.count(path) != 0 ? pictures.at(path) : PictureFacts{};
    }
    // Puts /bin/ before the whole command line, arguments included, so "gedit notes.txt" is
    // expected as "Starts /bin/gedit notes.txt."
    ProgramFacts ProbeProgram(const std::string& commandLine, const std::string&) override {
        Count("run " + commandLine);
        if (commandLine.starts_with("/locked/")) {
            return {ProgramState::kFolderUnreadable, commandLine, commandLine};
        }
        return {ProgramState::kFound, commandLine, "/bin/" + commandLine};
    }
    // The answer depends on the text of the pattern alone: a pattern with a star matches 2 files,
    // one without matches none, and one under /locked/ reports a folder that cannot be read.
    MatchFacts ProbeMatches(const std::string& pattern) override {
        Count("del " + pattern);
        if (pattern.starts_with("/locked/")) return {true, false, 0};
        return {true, true, pattern.find('*') != std::string::npos ? 2 : 0};
    }
    DiscFacts ProbeDisc() override {
        Count("disc");
        return disc;
    }
    bool FontExists(const std::string& name) override {
        Count("font " + name);
        return name == "DejaVu Sans";
    }
    // Takes 15 twips to a logical pixel, cuts to a whole number and then scales: 9600 twips give
    // 640, or 1280 at a ratio of 2. Cutting first keeps the result a multiple of the ratio.
    PixelSize ShownPixels(TwipSize size) override {
        return {static_cast<int>(size.width / 15) * pixelRatio,
                static_cast<int>(size.height / 15) * pixelRatio};
    }

    // A question not asked so far reads as 0. The lock matters because the cancel test polls this
    // while a check is running.
    int Asked(const std::string& question) {
        const std::lock_guard lock(mutex);
        return asked[question];
    }
    void Release() { released = true; }

    std::map<std::string, FileFacts> files;
    std::map<std::string, SoundFacts> sounds;
    std::map<std::string, PictureFacts> pictures;
    DiscFacts disc{true, 3};
    int pixelRatio = 1;       // real pixels to a logical one
    // Read without the lock, so it has to be set before the check starts.
    std::string hangingPath;  // ProbeFile on it blocks until Release
    // Atomic because the test's thread sets it while a blocked probe polls it from another thread.
    std::atomic<bool> released = false;

private:
    // The lock is gone again when this returns, before ProbeFile starts to wait; holding it
    // through a hang would block Asked as well.
    void Count(const std::string& question) {
        const std::lock_guard lock(mutex);
        ++asked[question];
    }
    void WaitIfHung(const std::string& path) {
        while (path == hangingPath && !released) std::this_thread::sleep_for(1ms);
    }

    // Guards the counters and nothing else; the tables are read without it.
    std::mutex mutex;
    std::map<std::string, int> asked;
};

// Holds its own copies of the word and the detail, so a row stays usable after the callback that
// made it has returned.
struct Row {
    int line;
    std::string word;
    Verdict verdict;
    std::string detail;
};

using Expected = std::vector<std::pair<Verdict, std::string>>;

// One row for each line of the script, in order, with these verdicts and details.
void ExpectOneRowALine(const std::vector<Row>& rows, const Expected& expected) {
    // A failed ASSERT leaves this helper, not the test that called it; here it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Script lines count from 1 and rows from 0. The check fits scripts in which no line is
        // without a row, so a test with skipped lines compares its rows by hand.
        EXPECT_EQ(rows[i].line, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].verdict, expected[i].first) << "line " << i + 1;
        EXPECT_EQ(rows[i].detail, expected[i].second) << "line " << i + 1;
    }
}

class MediaCheckerTest : public ::testing::Test {
protected:
    // Lets a probe that still hangs return. The body runs before the members are destroyed, so the
    // release comes before the fixture's checker and its share of the probes go away.
    ~MediaCheckerTest() override { probes->Release(); }

    // Replaces the references and the checker of an earlier call, then returns the rows in the
    // order they were reported. The rows are a local filled through the callback, so they are
    // complete once the checker's Check has returned.
    std::vector<Row> Check(const std::string& script,
                           std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        references = FindMediaReferences(script);
        // Relative names are looked up under /show/, so a.wav becomes /show/a.wav in the tables.
        checker = std::make_unique<MediaChecker>(probes,
                                                 MediaCheckSettings{"/show/", {9600, 7200}, limit});
        std::vector<Row> rows;
        checker->Check(references, [&](const MediaResult& result) {
            rows.push_back({result.reference->lineNumber, std::string(result.reference->word),
                            result.finding.verdict, result.finding.detail});
        });
        return rows;
    }

    // Shared with the checker, so a test can change the tables and read the counters of the very
    // object the checker asks.
    std::shared_ptr<TableProbes> probes = std::make_shared<TableProbes>();
    // A member rather than a local because results refer to their reference by pointer.
    std::vector<MediaReference> references;
    std::unique_ptr<MediaChecker> checker;
};

// Size 0 is the special value: a sound file of 0 bytes is an error, while COPY accepts an empty
// source.
FileFacts Regular(std::int64_t size = 100) {
    return {FileState::kRegular, size, {}};
}

TEST_F(MediaCheckerTest, FindsEveryMediaLineWithTheRunsLineNumbers) {
    const std::string script =
        "; PLAYWAVE.comment.wav\r\n"
        "ECHO.hello\r\n"
        "\r\n"
        "y.playwave.yes.wav\r\n"
        "N.PICTURE.no.bmp\r\n"
        " PLAYWAVE.blank-first.wav\r\n"
        "RUN.tool\r\n"
        "COPY.a,b\r\n"
        "DEL.*.tmp\r\n"
        "CDTRACK.2\r\n"
        "FONT.DejaVu Sans\r\n"
        "PLAYMIDI.tune.mid";
    const std::vector<MediaReference> found = FindMediaReferences(script);
    std::vector<std::pair<int, std::string>> seen;
    for (const MediaReference& reference : found) {
        // Joined without a separator: the word carries its own dot and comes out in capitals, as
        // "PLAYWAVE." does for y.playwave.
        seen.emplace_back(reference.lineNumber,
                          std::string(reference.word) + std::string(reference.Argument()));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "PLAYWAVE.yes.wav"},  {5, "PICTURE.no.bmp"},    {7, "RUN.tool"},
        {8, "COPY.a,b"},          {9, "DEL.*.tmp"},         {10, "CDTRACK.2"},
        {11, "FONT.DejaVu Sans"}, {12, "PLAYMIDI.tune.mid"}};
    EXPECT_EQ(seen, expected);
    // The reference keeps the line as written, with its prefix and its letter case.
    EXPECT_EQ(found.front().line, "y.playwave.yes.wav");
}

TEST_F(MediaCheckerTest, AFileNamedOftenIsProbedOnce) {
    probes->files["/show/a.wav"] = Regular();
    probes->sounds["/show/a.wav"] = {true, false, {}, 1.5, 0};
    std::string script;
    // The relative and the absolute spelling name one file, so the 50 rounds give 100 rows but a
    // single key to probe.
    for (int i = 0; i < 50; ++i) script += "PLAYWAVE.a.wav\r\nPLAYWAVE./show/a.wav\r\n";
    const std::vector<Row> rows = Check(script);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(probes->Asked("file /show/a.wav"), 1);
    EXPECT_EQ(probes->Asked("sound /show/a.wav"), 1);
    // The file question and the sound question for one path count as one probe here, although two
    // calls reached the table.
    EXPECT_EQ(checker->ProbesAsked(), 1);
    for (const Row& row : rows) EXPECT_EQ(row.detail, "Wave sound, plays for 1.5 s.");
}

// The script and the expected list are matched by position, so a line added to one needs its row
// at the same place in the other. The tables hold one entry for each situation a file can be in;
// gone.wav and nowhere are left out so that they come back as missing.
TEST_F(MediaCheckerTest, VerdictsForEachKindOfLine) {
    probes->files["/show/good.wav"] = Regular();
    // 75.4 s is written as 1:15 min, being 60 + 15 with the fraction gone. The last field is 0,
    // and no warning about a cut sound follows.
    probes->sounds["/show/good.wav"] = {true, false, {}, 75.4, 0};
    probes->files["/show/short.wav"] = Regular();
    // The file holds 0.5 s but its header names 2.0 s, which makes it a warning and not an error.
    probes->sounds["/show/short.wav"] = {true, false, {}, 0.5, 2.0};
    probes->files["/show/tiny.wav"] = Regular();
    // With one decimal 0.017 s would read 0.0, so the expected text shows three decimals for it
    // and one for the 1.2 s beside it.
    probes->sounds["/show/tiny.wav"] = {true, false, {}, 0.017, 1.2};
    probes->files["/show/text.mid"] = Regular();
    // This reason ends in a full stop and "Permission denied" below does not, yet both messages
    // end in exactly one.
    probes->sounds["/show/text.mid"] = {false, false, "Could not determine type of stream.", 0, 0};
    probes->files["/show/slow.mid"] = Regular();
    // The probe itself answers at once here and says that it ran out of time; the text names the
    // check's limit of 5 seconds.
    probes->sounds["/show/slow.mid"] = {false, true, {}, 0, 0};
    // Has no sound entry: the size alone decides the verdict.
    probes->files["/show/empty.wav"] = Regular(0);
    probes->files["/show/folder.wav"] = {FileState::kFolder, 0, {}};
    probes->files["/show/locked.wav"] = {FileState::kUnreadable, 10, "Permission denied"};
    probes->files["/show/big.jpg"] = Regular();
    // 28800 x 16200 twips must fit 9600 x 7200. The factors are 1/3 for the width and 4/9 for the
    // height; the smaller gives 9600 x 5400 twips, or 640 x 360 pixels.
    probes->pictures["/show/big.jpg"] = {true, {}, 1920, 1080, {28800, 16200}};
    probes->files["/show/small.png"] = Regular();
    // 4800 x 3000 twips already fit, and a picture that fits is not enlarged.
    probes->pictures["/show/small.png"] = {true, {}, 320, 200, {4800, 3000}};
    probes->files["/show/square.png"] = Regular();
    // A square picture is not scaled down: 12000 twips exceed both 9600 and 7200, yet the expected
    // text keeps 800 x 800 and warns.
    probes->pictures["/show/square.png"] = {true, {}, 800, 800, {12000, 12000}};
    probes->files["/show/broken.bmp"] = Regular();
    probes->pictures["/show/broken.bmp"] = {false, "Unable to read image data.", 0, 0, {}};
    probes->files["/show/loop.wav"] = {FileState::kLinkLoop, 0, {}};
    probes->files["/show/in.txt"] = Regular(0);
    probes->files["/show/out"] = {FileState::kFolder, 0, {}};
    // COPY looks at the folder of its destination. Without this entry copy.txt would be refused
    // the way nowhere/copy.txt is.
    probes->files["/show"] = {FileState::kFolder, 0, {}};
    const std::vector<Row> rows = Check(
        "PLAYWAVE.good.wav\r\nPLAYWAVE.short.wav\r\nPLAYMIDI.text.mid\r\nPLAYMIDI.slow.mid\r\n"
        "PLAYWAVE.empty.wav\r\nPLAYWAVE.folder.wav\r\nPLAYWAVE.locked.wav\r\nPLAYWAVE.gone.wav\r\n"
        "PLAYWAVE.\r\nPICTURE.big.jpg\r\nPICTURE.small.png\r\nPICTURE.square.png\r\n"
        "PICTURE.broken.bmp\r\nRUN.gedit notes.txt\r\nCOPY.in.txt,copy.txt\r\n"
        "COPY.in.txt,out\r\nCOPY.in.txt,nowhere/copy.txt\r\nCOPY.,x\r\nCOPY.in.txt\r\n"
        "DEL.*.tmp\r\nDEL.old.tmp\r\nFONT.DejaVu Sans\r\nFONT.No Such "
        "Face\r\nPLAYWAVE.tiny.wav\r\nPLAYWAVE.loop.wav\r\nDEL./locked/*.tmp\r\n"
        "RUN./locked/tool\r\n");
    // The bytes \xC3\x97 are the multiplication sign in UTF-8; the blank behind them also ends the
    // hex escape, which would otherwise take in a following digit.
    const Expected expected = {
        {Verdict::kOk, "Wave sound, plays for 1:15 min."},
        {Verdict::kWarning,
         "Wave sound cut short: the file holds 0.5 s of the 2.0 s its header names."},
        {Verdict::kError, "Not a sound GStreamer can play: Could not determine type of stream."},
        {Verdict::kError, "No answer within 5 seconds."},
        {Verdict::kError, "The file is empty (0 bytes)."},
        {Verdict::kError, "This is a folder, not a file: /show/folder.wav"},
        {Verdict::kError, "The file cannot be read: Permission denied."},
        {Verdict::kError, "Not found: /show/gone.wav"},
        {Verdict::kError, "No file named."},
        // 9600 x 7200 twips is 640 x 480 at 15 twips a pixel.
        {Verdict::kOk, "1920 \xC3\x97 1080 pixels, shown at 640 \xC3\x97 360."},
        {Verdict::kOk, "320 \xC3\x97 200 pixels, shown at its own size."},
        {Verdict::kWarning,
         "800 \xC3\x97 800 pixels, shown at its own size: larger than the screen."},
        {Verdict::kError, "Not a picture that can be read: Unable to read image data."},
        {Verdict::kOk, "Starts /bin/gedit notes.txt."},
        {Verdict::kOk, "Copies to /show/copy.txt."},
        {Verdict::kError, "The destination is a folder; COPY needs a file name: /show/out"},
        {Verdict::kError, "The destination folder does not exist: /show/nowhere"},
        {Verdict::kError, "No source file entry!"},
        {Verdict::kError, "No destination file entry!"},
        {Verdict::kOk, "Matches 2 files now."},
        {Verdict::kWarning, "Matches no file now."},
        {Verdict::kOk, "Installed."},
        {Verdict::kWarning, "Not installed: another font would be shown instead."},
        {Verdict::kWarning,
         "Wave sound cut short: the file holds 0.017 s of the 1.2 s its header names."},
        {Verdict::kError, "The path leads into a loop of links: /show/loop.wav"},
        {Verdict::kError, "Cannot tell what it matches: the folder cannot be read: /locked"},
        {Verdict::kError, "Cannot start it: the folder cannot be read: /locked"},
    };
    ExpectOneRowALine(rows, expected);
}

TEST_F(MediaCheckerTest, AFileAnEarlierCopyWritesIsCheckedAsWhatItCopies) {
    probes->files["/show"] = {FileState::kFolder, 0, {}};
    probes->files["/show/master.wav"] = Regular();
    probes->sounds["/show/master.wav"] = {true, false, {}, 1.5, 0};
    probes->files["/show/slide.png"] = Regular();
    probes->pictures["/show/slide.png"] = {true, {}, 320, 200, {4800, 3000}};
    // Now a picture; the COPY on line 10 makes it a copy of the sound.
    probes->files["/show/now.png"] = Regular();
    probes->pictures["/show/now.png"] = {true, {}, 320, 200, {4800, 3000}};
    const std::vector<Row> rows = Check(
        "PLAYWAVE.copy.wav\r\n"
        "COPY.master.wav,copy.wav\r\n"
        "PLAYWAVE.copy.wav\r\n"
        "COPY.copy.wav,/show/again.wav\r\n"
        "PLAYWAVE.again.wav\r\n"
        "Y.COPY.slide.png,maybe.png\r\n"
        "PICTURE.maybe.png\r\n"
        "COPY.gone.wav,lost.wav\r\n"
        "PLAYWAVE.lost.wav\r\n"
        "COPY.master.wav,now.png\r\n"
        "PICTURE.now.png\r\n");
    const Expected expected = {
        {Verdict::kError, "Not found: /show/copy.wav"},
        {Verdict::kOk, "Copies to /show/copy.wav."},
        {Verdict::kOk, "Copied here by line 2 from /show/master.wav. Wave sound, plays for 1.5 s."},
        {Verdict::kOk, "Copies to /show/again.wav."},
        {Verdict::kOk, "Copied here by line 4 from /show/master.wav. Wave sound, plays for 1.5 s."},
        {Verdict::kOk, "Copies to /show/maybe.png."},
        {Verdict::kWarning,
         "Copied here by line 6 from /show/slide.png, if that line runs. "
         "320 \xC3\x97 200 pixels, shown at its own size."},
        {Verdict::kError, "Not found: /show/gone.wav"},
        {Verdict::kError, "Not found: /show/lost.wav"},
        {Verdict::kOk, "Copies to /show/now.png."},
        {Verdict::kError,
         "Copied here by line 10 from /show/master.wav. Not a picture that can "
         "be read: "},
    };
    ExpectOneRowALine(rows, expected);
}

// The wide picture is fitted to 9600 x 5400 twips and comes out at 1280 x 720. The small one keeps
// its own size, but its 320 x 200 pixels cover 640 x 400 on the screen, so the text adds the
// second pair of numbers.
TEST_F(MediaCheckerTest, OnAHiDpiScreenPicturesAreMeasuredInTheScreensRealPixels) {
    probes->pixelRatio = 2;
    probes->files["/show/big.jpg"] = Regular();
    probes->pictures["/show/big.jpg"] = {true, {}, 1920, 1080, {28800, 16200}};
    probes->files["/show/small.png"] = Regular();
    probes->pictures["/show/small.png"] = {true, {}, 320, 200, {4800, 3000}};
    const std::vector<Row> rows = Check("PICTURE.big.jpg\r\nPICTURE.small.png\r\n");
    // The fit is the same as at one pixel a pixel: 640 x 360 logical pixels of the screen.
    ExpectOneRowALine(
        rows,
        {{Verdict::kOk, "1920 \xC3\x97 1080 pixels, shown at 1280 \xC3\x97 720."},
         {Verdict::kOk,
          "320 \xC3\x97 200 pixels, shown at its own size: 640 \xC3\x97 400 screen pixels."}});
}

TEST_F(MediaCheckerTest, CdTracksAgainstTheDiscProbedOnce) {
    const std::vector<Row> rows = Check("CDTRACK.1\r\nCDTRACK.3\r\nCDTRACK.4\r\nCDTRACK.x\r\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].detail, "Track 1 of 3.");
    EXPECT_EQ(rows[1].detail, "Track 3 of 3.");
    EXPECT_EQ(rows[2].verdict, Verdict::kError);
    EXPECT_EQ(rows[2].detail, "The disc has 3 tracks: there is no track 4.");
    // Not a number plays from the first track, as the run does.
    EXPECT_EQ(rows[3].detail, "Track 1 of 3.");
    // Four CDTRACK lines share one answer about the disc.
    EXPECT_EQ(probes->Asked("disc"), 1);
}

// The first CDTRACK line carries the warning and the later one gives no row at all, so three lines
// produce two rows.
TEST_F(MediaCheckerTest, NoDiscIsOneNoteForTheWholeCheck) {
    probes->disc = {false, 0};
    const std::vector<Row> rows = Check("CDTRACK.1\r\nFONT.DejaVu Sans\r\nCDTRACK.2\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[0].verdict, Verdict::kWarning);
    EXPECT_EQ(rows[0].detail, "No disc in the CD drive: the CDTRACK lines are not checked.");
    EXPECT_EQ(rows[1].word, "FONT.");
}

// The hanging probe is not released until the fixture goes away, so next.png has to be answered
// while stuck.wav is still blocked.
TEST_F(MediaCheckerTest, AProbeThatDoesNotAnswerIsReportedAndTheCheckGoesOn) {
    probes->hangingPath = "/show/stuck.wav";
    probes->files["/show/next.png"] = Regular();
    probes->pictures["/show/next.png"] = {true, {}, 10, 10, {150, 150}};
    const std::vector<Row> rows =
        Check("PLAYWAVE.stuck.wav\r\nPICTURE.next.png\r\nPLAYWAVE.stuck.wav\r\n", 500ms);
    ASSERT_EQ(rows.size(), 3u);
    // The limit of 500 ms is written as 0.5 s, where a limit of 5 s is written as "5 seconds".
    EXPECT_EQ(rows[0].detail, "No answer within 0.5 s.");
    EXPECT_EQ(rows[1].verdict, Verdict::kOk);
    // Not asked again: the same file gets the same verdict without a second wait.
    EXPECT_EQ(rows[2].detail, "No answer within 0.5 s.");
    EXPECT_EQ(probes->Asked("file /show/stuck.wav"), 1);
}

TEST_F(MediaCheckerTest, CancelStopsAWaitAndTheRestOfTheCheck) {
    probes->hangingPath = "/show/stuck.wav";
    references = FindMediaReferences("PLAYWAVE.stuck.wav\r\nFONT.DejaVu Sans\r\n");
    // The limit of 60 s is far longer than the test should take, so a prompt end comes from Cancel
    // and not from the time running out.
    MediaChecker cancelled(probes, MediaCheckSettings{"/show/", {9600, 7200}, 60s});
    // Waits until the probe has been asked, so that Cancel arrives during the wait and not before
    // the check has begun.
    std::thread canceller([&] {
        while (probes->Asked("file /show/stuck.wav") == 0) std::this_thread::sleep_for(1ms);
        cancelled.Cancel();
    });
    int reported = 0;
    cancelled.Check(references, [&](const MediaResult&) { ++reported; });
    // The thread uses the local checker, so it must have ended before that goes out of scope;
    // destroying a thread that is still joinable would also end the program.
    canceller.join();
    EXPECT_TRUE(cancelled.Cancelled());
    // Neither the interrupted line nor the one after it is reported.
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(probes->Asked("font DejaVu Sans"), 0);
}

class TimelineTest : public MediaCheckerTest {
protected:
    struct Timed {
        int line;
        std::string start;
        std::string detail;  // a waiting line's; empty for a reference
    };

    // Like Check, but with the default time limit and with rows for waiting lines such as TIMER
    // and WAITEOS. The detail of a media reference is dropped, because these tests look at when it
    // starts and not at its verdict.
    std::vector<Timed> Starts(const std::string& script) {
        references = FindMediaReferences(script);
        checker =
            std::make_unique<MediaChecker>(probes, MediaCheckSettings{"/show/", {9600, 7200}});
        std::vector<Timed> rows;
        checker->Check(references, [&](const MediaResult& result) {
            rows.push_back({result.reference->lineNumber, StartText(result.start),
                            result.waiting ? result.finding.detail : ""});
        });
        return rows;
    }

    // Fills both tables, since a sound without a file entry would be reported as missing.
    void Sound(const std::string& name, double seconds) {
        probes->files["/show/" + name] = Regular();
        probes->sounds["/show/" + name] = {true, false, {}, seconds, 0};
    }

    void ExpectStarts(const std::string& script, const std::vector<Timed>& expected) {
        const std::vector<Timed> rows = Starts(script);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Names the row in failure messages, which would otherwise look the same on each pass
            // of the loop.
            SCOPED_TRACE("row " + std::to_string(i) + ", line " + std::to_string(rows[i].line));
            EXPECT_EQ(rows[i].line, expected[i].line);
            EXPECT_EQ(rows[i].start, expected[i].start);
            EXPECT_EQ(rows[i].detail, expected[i].detail);
        }
    }
};

TEST_F(TimelineTest, EachLineStartsWhenTheWaitsBeforeItHaveRun) {
    Sound("ten.wav", 10.0);
    // STOPPLAY ends this sound at once, so its 2.4 s do not show up in a later start.
    Sound("tune.mid", 2.4);
    // Waiting for this one adds an unknown time, which turns the start of the next line into "at
    // least".
    Sound("unknown.wav", kUnknownLength);
    probes->files["/show/a.png"] = Regular();
    probes->pictures["/show/a.png"] = {true, {}, 320, 200, {4800, 3000}};
    const char* kNoSound = "Does not wait: no sound is playing.";
    ExpectStarts(
        "PICTURE.a.png\r\n"         // 1
        "TIMER.3\r\n"               // 2
        "PLAYWAVE.ten.wav\r\n"      // 3
        "TIMER.2.9\r\n"             // 4: rounded down, as the run does
        "WAITEOS.\r\n"              // 5: 8 s of the sound are left
        "TIMER.0\r\n"               // 6
        "TIMER.-5\r\n"              // 7
        "TIMER.99999\r\n"           // 8: the run refuses it and goes on
        "WAITEOS.\r\n"              // 9
        "PLAYWAVE.gone.wav\r\n"     // 10: plays nothing
        "WAITEOS.\r\n"              // 11
        "CDTRACK.1\r\n"             // 12
        "WAITEOS.\r\n"              // 13: a CD track is not waited for
        "RUN.tool\r\n"              // 14: starts a program and goes on
        "PLAYMIDI.tune.mid\r\n"     // 15
        "STOPPLAY.\r\n"             // 16: no row
        "WAITEOS.\r\n"              // 17
        "PLAYWAVE.ten.wav\r\n"      // 18
        "TIMER.20\r\n"              // 19
        "WAITEOS.\r\n"              // 20: over by then
        "PAUSE.\r\n"                // 21
        "TIMER.4\r\n"               // 22
        "QUESTION.Go on?\r\n"       // 23
        "Y.TIMER.10\r\n"            // 24
        "N.TIMER.3\r\n"             // 25
        "PLAYWAVE.unknown.wav\r\n"  // 26
        "WAITEOS.\r\n"              // 27
        "PICTURE.a.png\r\n",        // 28
        {
            {1, "0:00", ""},
            {2, "0:00", "Waits 3 seconds."},
            {3, "0:03", ""},
            {4, "0:03", "Waits 2 seconds."},
            {5, "0:05", "Waits 8.0 s for the end of the sound of line 3."},
            {6, "0:13", "Does not wait."},
            {7, "0:13", "Does not wait."},
            {8, "0:13", "Does not wait: TIMER needs a number of seconds from -32768 to 32767."},
            {9, "0:13", kNoSound},
            {10, "0:13", ""},
            {11, "0:13", kNoSound},
            {12, "0:13", ""},
            {13, "0:13", kNoSound},
            {14, "0:13", ""},
            {15, "0:13", ""},
            {17, "0:13", kNoSound},
            {18, "0:13", ""},
            {19, "0:13", "Waits 20 seconds."},
            {20, "0:33", "Does not wait: the sound of line 18 has ended."},
            {21, "0:33", "Waits for a key or a click."},
            {22, "+ 0:00 after the 1st wait for the user", "Waits 4 seconds."},
            {23, "+ 0:04 after the 1st wait for the user", "Waits for the answer."},
            {24, "+ 0:04 after the 1st wait for the user", "Waits 10 seconds."},
            {25, "+ 0:14 after the 1st wait for the user", "Waits 3 seconds."},
            {26, "+ 0:17 after the 1st wait for the user", ""},
            {27, "+ 0:17 after the 1st wait for the user",
             "Waits for the end of the sound of line 26: length unknown."},
            {28, "at least + 0:17 after the 1st wait for the user", ""},
        });
    // 33 s up to the PAUSE plus 4, 10 and 3 s make 0:50. Yes answers skip the 3 s of the N. line,
    // giving 0:47; No answers skip the 10 s of the Y. line, giving 0:40.
    EXPECT_EQ(ShowLengthText(checker->Length()),
              "Show length about 0:50, plus 2 waits for the user; a sound of unknown length makes "
              "it longer; with Yes answers about 0:47, with No answers about 0:40");
}

TEST_F(TimelineTest, ShowsWithoutWaitsAndShowsOfHours) {
    probes->files["/show/a.png"] = Regular();
    probes->pictures["/show/a.png"] = {true, {}, 320, 200, {4800, 3000}};
    ExpectStarts("PICTURE.a.png\r\nECHO.x\r\nPICTURE.a.png", {{1, "0:00", ""}, {3, "0:00", ""}});
    EXPECT_EQ(ShowLengthText(checker->Length()), "Show length about 0:00, no waits for the user");

    // Added after the first check; ExpectStarts builds a new checker, so nothing learned earlier
    // is carried over.
    Sound("half.wav", 0.4);
    // 32767 s are 9 hours, 6 minutes and 7 seconds; twice that is 18:12:14. The 0.4 s of the sound
    // do not reach the next whole second, so the last start looks unchanged.
    ExpectStarts("TIMER.32767\r\nTIMER.32767\r\nPLAYWAVE.half.wav\r\nWAITEOS.\r\nPICTURE.a.png",
                 {{1, "0:00", "Waits 32767 seconds."},
                  {2, "9:06:07", "Waits 32767 seconds."},
                  {3, "18:12:14", ""},
                  {4, "18:12:14", "Waits 0.4 s for the end of the sound of line 3."},
                  {5, "18:12:14", ""}});
    // The same answer either way: no note on the answers.
    EXPECT_EQ(ShowLengthText(checker->Length()),
              "Show length about 18:12:14, no waits for the user");
}

// A sound that gives no answer is treated unlike a missing one: it is taken to play, so WAITEOS
// waits for it and the line after it starts at an unknown time.
TEST_F(TimelineTest, ASoundWhoseProbeDoesNotAnswerIsPlayedForAnUnknownTime) {
    probes->hangingPath = "/show/stuck.wav";
    references = FindMediaReferences("PLAYWAVE.stuck.wav\r\nWAITEOS.\r\nTIMER.1\r\n");
    // A local checker because Starts offers no way to set the time limit.
    MediaChecker timed(probes, MediaCheckSettings{"/show/", {9600, 7200}, 300ms});
    std::vector<std::string> starts;
    timed.Check(references,
                [&](const MediaResult& result) { starts.push_back(StartText(result.start)); });
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(starts, (std::vector<std::string>{"0:00", "0:00", "at least 0:00"}));
    EXPECT_TRUE(timed.Length().atLeast);
}

// Covers singular and plural of both words and the empty list; a warning counts as much as an
// error.
TEST(MediaSummaryTest, CountsWarningsAndErrorsAsProblems) {
    const struct {
        std::vector<Verdict> verdicts;
        const char* summary;
    } cases[] = {
        {{}, "No problems in 0 references"},
        {{Verdict::kOk}, "No problems in 1 reference"},
        {{Verdict::kError}, "1 problem in 1 reference"},
        {{Verdict::kOk, Verdict::kWarning, Verdict::kError, Verdict::kError},
         "3 problems in 4 references"},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaSummary(c.verdicts), c.summary);
}

}  // namespace
}  // namespace corvelle
