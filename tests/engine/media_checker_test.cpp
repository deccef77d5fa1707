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
    FileFacts ProbeFile(const std::string& path) override {
        Count("file " + path);
        WaitIfHung(path);
        const auto found = files.find(path);
        return found != files.end() ? found->second : FileFacts{};
    }
    SoundFacts ProbeSound(const std::string& path, SoundKind) override {
        Count("sound " + path);
        return sounds.count(path) != 0 ? sounds.at(path) : SoundFacts{};
    }
    PictureFacts ProbePicture(const std::string& path) override {
        Count("picture " + path);
        return pictures.count(path) != 0 ? pictures.at(path) : PictureFacts{};
    }
    ProgramFacts ProbeProgram(const std::string& commandLine, const std::string&) override {
        Count("run " + commandLine);
        if (commandLine.starts_with("/locked/")) {
            return {ProgramState::kFolderUnreadable, commandLine, commandLine};
        }
        return {ProgramState::kFound, commandLine, "/bin/" + commandLine};
    }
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
    PixelSize ShownPixels(TwipSize size) override {
        return {static_cast<int>(size.width / 15), static_cast<int>(size.height / 15)};
    }

    int Asked(const std::string& question) {
        const std::lock_guard lock(mutex);
        return asked[question];
    }
    void Release() { released = true; }

    std::map<std::string, FileFacts> files;
    std::map<std::string, SoundFacts> sounds;
    std::map<std::string, PictureFacts> pictures;
    DiscFacts disc{true, 3};
    std::string hangingPath;  // ProbeFile on it blocks until Release
    std::atomic<bool> released = false;

private:
    void Count(const std::string& question) {
        const std::lock_guard lock(mutex);
        ++asked[question];
    }
    void WaitIfHung(const std::string& path) {
        while (path == hangingPath && !released) std::this_thread::sleep_for(1ms);
    }

    std::mutex mutex;
    std::map<std::string, int> asked;
};

struct Row {
    int line;
    std::string word;
    Verdict verdict;
    std::string detail;
};

using Expected = std::vector<std::pair<Verdict, std::string>>;

// One row for each line of the script, in order, with these verdicts and details.
void ExpectOneRowALine(const std::vector<Row>& rows, const Expected& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].verdict, expected[i].first) << "line " << i + 1;
        EXPECT_EQ(rows[i].detail, expected[i].second) << "line " << i + 1;
    }
}

class MediaCheckerTest : public ::testing::Test {
protected:
    ~MediaCheckerTest() override { probes->Release(); }

    std::vector<Row> Check(const std::string& script,
                           std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        references = FindMediaReferences(script);
        checker = std::make_unique<MediaChecker>(probes,
                                                 MediaCheckSettings{"/show/", {9600, 7200}, limit});
        std::vector<Row> rows;
        checker->Check(references, [&](const MediaResult& result) {
            rows.push_back({result.reference->lineNumber, std::string(result.reference->word),
                            result.finding.verdict, result.finding.detail});
        });
        return rows;
    }

    std::shared_ptr<TableProbes> probes = std::make_shared<TableProbes>();
    std::vector<MediaReference> references;
    std::unique_ptr<MediaChecker> checker;
};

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
        seen.emplace_back(reference.lineNumber, std::string(reference.word) + reference.argument);
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "PLAYWAVE.yes.wav"},  {5, "PICTURE.no.bmp"},    {7, "RUN.tool"},
        {8, "COPY.a,b"},          {9, "DEL.*.tmp"},         {10, "CDTRACK.2"},
        {11, "FONT.DejaVu Sans"}, {12, "PLAYMIDI.tune.mid"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(found.front().line, "y.playwave.yes.wav");
}

TEST_F(MediaCheckerTest, AFileNamedOftenIsProbedOnce) {
    probes->files["/show/a.wav"] = Regular();
    probes->sounds["/show/a.wav"] = {true, false, {}, 1.5, 0};
    std::string script;
    for (int i = 0; i < 50; ++i) script += "PLAYWAVE.a.wav\r\nPLAYWAVE./show/a.wav\r\n";
    const std::vector<Row> rows = Check(script);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(probes->Asked("file /show/a.wav"), 1);
    EXPECT_EQ(probes->Asked("sound /show/a.wav"), 1);
    EXPECT_EQ(checker->ProbesAsked(), 1);
    for (const Row& row : rows) EXPECT_EQ(row.detail, "Wave sound, plays for 1.5 s.");
}

TEST_F(MediaCheckerTest, VerdictsForEachKindOfLine) {
    probes->files["/show/good.wav"] = Regular();
    probes->sounds["/show/good.wav"] = {true, false, {}, 75.4, 0};
    probes->files["/show/short.wav"] = Regular();
    probes->sounds["/show/short.wav"] = {true, false, {}, 0.5, 2.0};
    probes->files["/show/tiny.wav"] = Regular();
    probes->sounds["/show/tiny.wav"] = {true, false, {}, 0.017, 1.2};
    probes->files["/show/text.mid"] = Regular();
    probes->sounds["/show/text.mid"] = {false, false, "Could not determine type of stream.", 0, 0};
    probes->files["/show/slow.mid"] = Regular();
    probes->sounds["/show/slow.mid"] = {false, true, {}, 0, 0};
    probes->files["/show/empty.wav"] = Regular(0);
    probes->files["/show/folder.wav"] = {FileState::kFolder, 0, {}};
    probes->files["/show/locked.wav"] = {FileState::kUnreadable, 10, "Permission denied"};
    probes->files["/show/big.jpg"] = Regular();
    probes->pictures["/show/big.jpg"] = {true, {}, 1920, 1080, {28800, 16200}};
    probes->files["/show/small.png"] = Regular();
    probes->pictures["/show/small.png"] = {true, {}, 320, 200, {4800, 3000}};
    probes->files["/show/square.png"] = Regular();
    probes->pictures["/show/square.png"] = {true, {}, 800, 800, {12000, 12000}};
    probes->files["/show/broken.bmp"] = Regular();
    probes->pictures["/show/broken.bmp"] = {false, "Unable to read image data.", 0, 0, {}};
    probes->files["/show/loop.wav"] = {FileState::kLinkLoop, 0, {}};
    probes->files["/show/in.txt"] = Regular(0);
    probes->files["/show/out"] = {FileState::kFolder, 0, {}};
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

TEST_F(MediaCheckerTest, CdTracksAgainstTheDiscProbedOnce) {
    const std::vector<Row> rows = Check("CDTRACK.1\r\nCDTRACK.3\r\nCDTRACK.4\r\nCDTRACK.x\r\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].detail, "Track 1 of 3.");
    EXPECT_EQ(rows[1].detail, "Track 3 of 3.");
    EXPECT_EQ(rows[2].verdict, Verdict::kError);
    EXPECT_EQ(rows[2].detail, "The disc has 3 tracks: there is no track 4.");
    // Not a number plays from the first track, as the run does.
    EXPECT_EQ(rows[3].detail, "Track 1 of 3.");
    EXPECT_EQ(probes->Asked("disc"), 1);
}

TEST_F(MediaCheckerTest, NoDiscIsOneNoteForTheWholeCheck) {
    probes->disc = {false, 0};
    const std::vector<Row> rows = Check("CDTRACK.1\r\nFONT.DejaVu Sans\r\nCDTRACK.2\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 1);
    EXPECT_EQ(rows[0].verdict, Verdict::kWarning);
    EXPECT_EQ(rows[0].detail, "No disc in the CD drive: the CDTRACK lines are not checked.");
    EXPECT_EQ(rows[1].word, "FONT.");
}

TEST_F(MediaCheckerTest, AProbeThatDoesNotAnswerIsReportedAndTheCheckGoesOn) {
    probes->hangingPath = "/show/stuck.wav";
    probes->files["/show/next.png"] = Regular();
    probes->pictures["/show/next.png"] = {true, {}, 10, 10, {150, 150}};
    const std::vector<Row> rows =
        Check("PLAYWAVE.stuck.wav\r\nPICTURE.next.png\r\nPLAYWAVE.stuck.wav\r\n", 500ms);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].detail, "No answer within 0.5 s.");
    EXPECT_EQ(rows[1].verdict, Verdict::kOk);
    // Not asked again: the same file gets the same verdict without a second wait.
    EXPECT_EQ(rows[2].detail, "No answer within 0.5 s.");
    EXPECT_EQ(probes->Asked("file /show/stuck.wav"), 1);
}

TEST_F(MediaCheckerTest, CancelStopsAWaitAndTheRestOfTheCheck) {
    probes->hangingPath = "/show/stuck.wav";
    references = FindMediaReferences("PLAYWAVE.stuck.wav\r\nFONT.DejaVu Sans\r\n");
    MediaChecker cancelled(probes, MediaCheckSettings{"/show/", {9600, 7200}, 60s});
    std::thread canceller([&] {
        while (probes->Asked("file /show/stuck.wav") == 0) std::this_thread::sleep_for(1ms);
        cancelled.Cancel();
    });
    int reported = 0;
    cancelled.Check(references, [&](const MediaResult&) { ++reported; });
    canceller.join();
    EXPECT_TRUE(cancelled.Cancelled());
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(probes->Asked("font DejaVu Sans"), 0);
}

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
