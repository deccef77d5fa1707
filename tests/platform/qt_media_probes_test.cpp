/*
 * Writes sound, picture, disc, program and text files, whole and damaged, into a temporary folder
 * and checks what QtMediaProbes and MediaChecker say about them. Tests that judge single lines
 * hand ExpectRows a list of script lines with the verdict and detail each should get; it joins
 * them into a script, runs a check and compares by position. Other tests call the probes directly
 * or drive a checker themselves, for folder permissions, the timeline, pixel sizes and bytes read.
 * Files must be in place before a check starts, since the probes look at the real file system.
 */
#include "platform/sound/qt_media_probes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <fstream>
#include <regex>

#include "engine/media_checker.h"
#include "platform/sound/gst_device.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_pictures.h"

namespace corvelle {
namespace {

// Long enough for a loaded or sanitized build to start the synthesiser; no test here is about the
// limit.
constexpr std::chrono::seconds kAnswerTime{60};

using testing::MediaFixtures;

// One script line and the answer expected for it. Because the detail is a pattern, literal dots
// and brackets need escaping, and .* covers the folder part of a path.
struct Expected {
    std::string line;
    Verdict verdict;
    std::string detail;  // a regular expression over the whole detail
};

// gtest builds a new fixture object for each test, so every test has its own MediaFixtures and may
// change folder freely.
class QtMediaProbesTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so tests can rely on folder being
    // set. The trailing slash lets them append a file name directly.
    void SetUp() override {
        ASSERT_TRUE(media.IsValid());
        folder = media.Folder() + "/";
    }

    // Makes new probes on each call and leaves the pixel ratio at its default. Tests without a
    // CDTRACK line pass an empty cdDevice.
    std::shared_ptr<QtMediaProbes> Probes(const std::string& cdDevice,
                                          const std::string& soundfont) {
        return std::make_shared<QtMediaProbes>(
            QtMediaProbes::Settings{soundfont, cdDevice, 96.0, kAnswerTime});
    }

    // Checks a script whose lines are the expected rows, one row a line.
    void ExpectRows(const std::vector<Expected>& rows, const std::string& cdDevice,
                    const std::string& soundfont = GstMultimediaDevice::kDefaultSoundfont) {
        // Each row becomes one script line, which ties result i to rows[i] and to line number i +
        // 1 below. A row that is no media reference would leave fewer results than rows.
        std::string script;
        for (const Expected& row : rows) script += row.line + "\r\n";
        const std::vector<MediaReference> references = FindMediaReferences(script);
        // 640 x 480 pixels at 96 dpi.
        MediaChecker checker(Probes(cdDevice, soundfont), {folder, {9600, 7200}, kAnswerTime});
        std::vector<MediaResult> results;
        checker.Check(references, [&](const MediaResult& result) { results.push_back(result); });
        // Stops before the loop indexes both lists with i. The assertion leaves ExpectRows but not
        // the calling test, so anything placed after the call would still run.
        ASSERT_EQ(results.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].line);
            EXPECT_EQ(results[i].reference->lineNumber, static_cast<int>(i) + 1);
            EXPECT_EQ(results[i].finding.verdict, rows[i].verdict);
            // regex_match has to cover the whole detail, so an extra sentence fails where
            // regex_search would let it pass.
            EXPECT_TRUE(std::regex_match(results[i].finding.detail, std::regex(rows[i].detail)))
                << results[i].finding.detail;
        }
    }

    // Follows the current value of folder. A failed open ends this method and fails the test, but
    // the test body goes on.
    void WriteBytes(const std::string& name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(folder + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives an empty array when the file cannot be opened, the same as for an empty file.
    QByteArray ReadBytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MediaFixtures media;
    std::string folder;
};

// The rows depend on the whole set of files made first: DEL.*.wav counts good, cut, header-cut,
// text and empty, so one more .wav here would change its 5.
TEST_F(QtMediaProbesTest, GeneratedMediaGetTheirVerdicts) {
    const QByteArray wave = ReadBytes(media.Wav("good.wav", 1.0));
    // Half the file holds about half the samples while the header still names them all, hence 0.5
    // s of 1.0 s in the warning.
    WriteBytes("cut.wav", wave.left(wave.size() / 2));
    // Thirty bytes end inside a plain 44-byte wave header, before any samples, so this is an error
    // and not a sound cut short.
    WriteBytes("header-cut.wav", wave.left(30));
    media.Text("text.mid", "MThd? no, just words\n");
    media.Text("text.wav", "plain text named like a sound\n");
    media.Text("empty.wav", "");
    media.Midi("good.mid", 1.0);
    // Twice as wide as the 640-pixel show area, so it is halved to 640 x 360. The 64 x 48 picture
    // below fits and keeps its size.
    ASSERT_TRUE(testing::SavePicture(testing::QuadrantImage({1280, 720}),
                                     QString::fromStdString(folder + "wide.png"), "PNG"));
    ASSERT_TRUE(testing::SavePicture(testing::QuadrantImage({64, 48}),
                                     QString::fromStdString(folder + "small.bmp"), "BMP"));
    QByteArray broken = ReadBytes(folder + "small.bmp");
    broken.replace(14, 8, QByteArray(8, '\xFF'));  // the size fields of the info header
    WriteBytes("broken.bmp", broken);
    const std::string disc = media.CdImage("disc", {75, 75, 75});
    media.Text("tool.sh", "#!/bin/sh\n");
    // The execute bit separates tool.sh, which can be run, from notes.txt, which gets none.
    QFile::setPermissions(QString::fromStdString(folder + "tool.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    media.Text("notes.txt", "not a program\n");
    // The first FONT row needs this family on the machine; asserting it here reports a missing
    // font as a setup failure and not as a wrong verdict.
    ASSERT_TRUE(QFontDatabase::hasFamily("DejaVu Sans"));

    ExpectRows(
        {
            {"PLAYWAVE.good.wav", Verdict::kOk, "Wave sound, plays for 1\\.0 s\\."},
            {"PLAYWAVE.cut.wav", Verdict::kWarning,
             "Wave sound cut short: the file holds 0\\.5 s of the 1\\.0 s its header names\\."},
            {"PLAYWAVE.header-cut.wav", Verdict::kError, "Not a sound GStreamer can play: .+"},
            {"PLAYWAVE.text.wav", Verdict::kError, "Not a sound GStreamer can play: .+"},
            {"PLAYWAVE.empty.wav", Verdict::kError, "The file is empty \\(0 bytes\\)\\."},
            {"PLAYWAVE.", Verdict::kError, "No file named\\."},
            {"PLAYMIDI.good.mid", Verdict::kOk, "MIDI music, plays for 1\\.\\d s\\."},
            {"PLAYMIDI.text.mid", Verdict::kError, "Not a sound GStreamer can play: .+"},
            {"PLAYMIDI.missing.mid", Verdict::kError, "Not found: .*/missing\\.mid"},
            {"Y.PICTURE.wide.png", Verdict::kOk,
             "1280 \xC3\x97 720 pixels, shown at 640 \xC3\x97 360\\."},
            {"N.PICTURE.small.bmp", Verdict::kOk,
             "64 \xC3\x97 48 pixels, shown at its own size\\."},
            {"PICTURE.broken.bmp", Verdict::kError, "Not a picture that can be read: .+"},
            {"PICTURE.", Verdict::kError, "No file named\\."},
            {"CDTRACK.2", Verdict::kOk, "Track 2 of 3\\."},
            {"CDTRACK.5", Verdict::kError, "The disc has 3 tracks: there is no track 5\\."},
            {"RUN.tool.sh --help", Verdict::kOk, "Starts .*/tool\\.sh\\."},
            {"RUN.sh -c true", Verdict::kOk, "Starts /(usr/)?bin/sh\\."},
            {"RUN.no-such-program-here", Verdict::kError,
             "Program not found: no-such-program-here"},
            {"RUN../notes.txt", Verdict::kError, "This file may not be run as a program: .+"},
            {"RUN.", Verdict::kError, "No program named\\."},
            {"COPY.notes.txt,copy.txt", Verdict::kOk, "Copies to .*/copy\\.txt\\."},
            {"COPY.missing.txt,copy.txt", Verdict::kError, "Not found: .*/missing\\.txt"},
            {"COPY.notes.txt,no-folder/copy.txt", Verdict::kError,
             "The destination folder does not exist: .*/no-folder"},
            {"DEL.*.wav", Verdict::kOk, "Matches 5 files now\\."},
            {"DEL.*.nothing", Verdict::kWarning, "Matches no file now\\."},
            {"DEL.no-folder/*", Verdict::kError, "The folder does not exist: .*/no-folder"},
            {"FONT.DejaVu Sans", Verdict::kOk, "Installed\\."},
            {"FONT.No Such Face At All", Verdict::kWarning,
             "Not installed: another font would be shown instead\\."},
        },
        disc);
}

// A UTF-8 script in a folder named in Cyrillic names files in CJK: each is found, probed and
// judged as any other, its name resolved against that folder.
TEST_F(QtMediaProbesTest, NamesBeyondWindows1252AreFoundInTheirFolder) {
    const std::string dom = "\xD0\x94\xD0\xBE\xD0\xBC";
    const std::string music = "\xE9\x9F\xB3\xE6\xA5\xBD";
    ASSERT_TRUE(QDir(QString::fromStdString(folder)).mkdir(QString::fromStdString(dom)));
    // ExpectRows now resolves names against the subfolder while media still writes one level up,
    // so the sounds are copied in under their new names.
    folder += dom + "/";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(media.Wav("tone.wav", 0.5)),
                            QString::fromStdString(folder + music + ".wav")));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(media.Midi("tune.mid", 1.0)),
                            QString::fromStdString(folder + music + ".mid")));
    ASSERT_TRUE(testing::SavePicture(testing::QuadrantImage({64, 48}),
                                     QString::fromStdString(folder + dom + ".png"), "PNG"));
    // The COPY line comes before DEL.*.wav, yet the count stays 1: checking a copy does not make
    // the file. tone.wav lies one folder up and is not counted.
    ExpectRows(
        {
            {"PLAYWAVE." + music + ".wav", Verdict::kOk, "Wave sound, plays for 0\\.5 s\\."},
            {"PLAYMIDI." + music + ".mid", Verdict::kOk, "MIDI music, plays for 1\\.\\d s\\."},
            {"PICTURE." + dom + ".png", Verdict::kOk,
             "64 \xC3\x97 48 pixels, shown at its own size\\."},
            {"COPY." + music + ".wav," + dom + ".wav", Verdict::kOk,
             "Copies to .*/" + dom + "/" + dom + "\\.wav\\."},
            {"DEL.*.wav", Verdict::kOk, "Matches 1 file now\\."},
        },
        "");
}

TEST_F(QtMediaProbesTest, PathsThatCannotNameAFileGetAClearVerdict) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(media.Wav("good.wav", 0.2)),
                            QString::fromStdString(folder + "sound.wav")));
    // A folder named like a sound, so its name alone cannot give it away.
    QDir(QString::fromStdString(folder)).mkdir("folder.wav");
    using namespace std::string_literals;
    // The s suffix keeps the zero byte in the string; a plain literal would end at PLAYWAVE.bad
    // and test another path. The long name has 304 characters, above the 255 bytes common Linux
    // file systems allow. A missing disc is a warning, not an error.
    ExpectRows(
        {
            {"PLAYWAVE.folder.wav", Verdict::kError, "This is a folder, not a file: .+"},
            {"PICTURE.folder.wav", Verdict::kError, "This is a folder, not a file: .+"},
            {"PLAYWAVE./dev/null", Verdict::kError, "This is a device or pipe, not a file: .+"},
            {"PICTURE.sound.wav", Verdict::kError, "Not a picture that can be read: .+"},
            {"PLAYWAVE.bad\0name.wav"s, Verdict::kError,
             "The path holds a character that file names cannot hold here\\."},
            {"PLAYWAVE." + std::string(300, 'x') + ".wav", Verdict::kError,
             "The path is too long for this system\\."},
            {"CDTRACK.1", Verdict::kWarning,
             "No disc in the CD drive: the CDTRACK lines are not checked\\."},
        },
        folder + "no-such-disc.cue");
}

// A wave header for 16-bit stereo at 44.1 kHz naming the largest data chunk a RIFF file can
// hold, on a sparse file of 10 GB: nothing but the header need be read to know its length.
std::string SparseWave(const std::string& path) {
    QByteArray header("RIFF");
    // Appends the lowest byte first, as RIFF numbers are stored: 44100 is 0xAC44, so put(44100, 4)
    // appends 44 AC 00 00.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const std::uint32_t dataBytes = 0xFFFFFF00u;
    // The RIFF size counts what follows its own field: 36 more header bytes and the data. The sum
    // 0xFFFFFF24 still fits in 32 bits.
    put(dataBytes + 36, 4);
    header.append("WAVEfmt ");
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    header.append("data");
    put(dataBytes, 4);
    QFile file(QString::fromStdString(path));
    // An empty result tells the caller that the file could not be made.
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size()) return {};
    // The file grows past the data size its header names, so it does not count as cut short. The
    // 64-bit operand is needed because 10 << 30 overflows a 32-bit int.
    if (!file.resize(std::int64_t{10} << 30)) return {};
    return path;
}

TEST_F(QtMediaProbesTest, TheRealReasonIsNamedWhenAPathLeadsNowhereOrIsHuge) {
    // The two links point at each other, so following either never reaches a file, and loop.png
    // enters the same ring from outside. A link's target need not exist yet, so the first can be
    // made before the second.
    ASSERT_EQ(::symlink((folder + "loop-b.wav").c_str(), (folder + "loop-a.wav").c_str()), 0);
    ASSERT_EQ(::symlink((folder + "loop-a.wav").c_str(), (folder + "loop-b.wav").c_str()), 0);
    ASSERT_EQ(::symlink((folder + "loop-a.wav").c_str(), (folder + "loop.png").c_str()), 0);
    ASSERT_FALSE(SparseWave(folder + "huge.wav").empty());
    // For the huge file, 4,294,967,040 / 176,400 is about 24,347.9 s, which rounds to 6:45:48.
    ExpectRows(
        {
            {"PLAYWAVE.loop-a.wav", Verdict::kError,
             "The path leads into a loop of links: .*/loop-a\\.wav"},
            {"PICTURE.loop.png", Verdict::kError,
             "The path leads into a loop of links: .*/loop\\.png"},
            {"COPY.loop-b.wav,copy.wav", Verdict::kError,
             "The path leads into a loop of links: .*/loop-b\\.wav"},
            // 0xFFFFFF00 bytes at 176,400 a second.
            {"PLAYWAVE.huge.wav", Verdict::kOk, "Wave sound, plays for 6:45:48 h\\."},
        },
        "");
}

TEST_F(QtMediaProbesTest, AFolderThatCannotBeReadIsNamedAsTheReason) {
    QDir(QString::fromStdString(folder)).mkdir("open");
    media.Text("open/tool.sh", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((folder + "open/tool.sh").c_str(), 0755), 0);
    QDir(QString::fromStdString(folder)).mkdir("locked");
    media.Text("locked/tool.sh", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((folder + "locked/tool.sh").c_str(), 0755), 0);
    media.Text("locked/old.tmp", "");
    // The temporary folder is the owner's alone; the user below must be let in to it.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((folder + "open").c_str(), 0755), 0);
    // Closed last, once its files are inside.
    ASSERT_EQ(::chmod((folder + "locked").c_str(), 0), 0);
    std::shared_ptr<QtMediaProbes> probes = Probes("", GstMultimediaDevice::kDefaultSoundfont);
    MatchFacts locked;
    MatchFacts open;
    ProgramFacts hidden;
    ProgramFacts seen;
    {
        // Root is not held back by folder modes, so the four probes run with reduced file access.
        // The block ends before the mode is put back and the results are compared.
        testing::UnprivilegedFileAccess nobody;
        locked = probes->ProbeMatches(folder + "locked/*.tmp");
        open = probes->ProbeMatches(folder + "open/*.tmp");
        hidden = probes->ProbeProgram(folder + "locked/tool.sh", folder);
        seen = probes->ProbeProgram(folder + "open/tool.sh", folder);
    }
    ::chmod((folder + "locked").c_str(), 0755);
    // old.tmp would match, but the folder cannot be listed, and that must stay distinct from
    // finding nothing. The open folder is the contrast: readable, with 0 matches.
    EXPECT_TRUE(locked.folderFound);
    EXPECT_FALSE(locked.folderReadable);
    EXPECT_TRUE(open.folderReadable);
    EXPECT_EQ(open.matched, 0);
    EXPECT_EQ(hidden.state, ProgramState::kFolderUnreadable);
    // The path is filled in even though the program could not be reached.
    EXPECT_EQ(hidden.path, folder + "locked/tool.sh");
    EXPECT_EQ(seen.state, ProgramState::kFound);
}

TEST_F(QtMediaProbesTest, MidiNeedsTheSoundfontThePlayerUses) {
    media.Midi("tune.mid", 0.5);
    media.Wav("chime.wav", 0.5);
    // The missing soundfont fails the MIDI line alone; the wave sound beside it is still judged
    // good.
    ExpectRows(
        {
            {"PLAYMIDI.tune.mid", Verdict::kError,
             "Not a sound GStreamer can play: the MIDI soundfont cannot be read: "
             "/no/such/font\\.sf2\\."},
            {"PLAYWAVE.chime.wav", Verdict::kOk, "Wave sound, plays for 0\\.5 s\\."},
        },
        "", "/no/such/font.sf2");
}

TEST_F(QtMediaProbesTest, TheTimelineCountsARealSoundsLength) {
    media.Wav("second.wav", 1.0);
    const std::vector<MediaReference> references =
        FindMediaReferences("TIMER.3\r\nPLAYWAVE.second.wav\r\nWAITEOS.\r\nTIMER.2\r\n");
    MediaChecker checker(Probes("", GstMultimediaDevice::kDefaultSoundfont),
                         {folder, {9600, 7200}, kAnswerTime});
    std::vector<std::string> starts;
    checker.Check(references,
                  [&](const MediaResult& result) { starts.push_back(StartText(result.start)); });
    // TIMER.3 moves the clock to 0:03. PLAYWAVE takes no time itself, so WAITEOS also starts at
    // 0:03 and waits out the 1.0 s sound, which puts TIMER.2 at 0:04 and the end at 0:06.
    EXPECT_EQ(starts, (std::vector<std::string>{"0:00", "0:03", "0:03", "0:04"}));
    EXPECT_EQ(ShowLengthText(checker.Length()), "Show length about 0:06, no waits for the user");
}

TEST(QtMediaProbesPixels, ShownSizesAreInTheScreensRealPixels) {
    QtMediaProbes::Settings settings{"", "", 96.0, kAnswerTime, 2.0};
    QtMediaProbes hiDpi(settings);
    // At 96 dpi 15 units make one pixel, so 9600 units are 640 pixels, doubled to 1280 by the
    // ratio of 2.
    EXPECT_EQ(hiDpi.ShownPixels({9600, 7200}).width, 1280);
    EXPECT_EQ(hiDpi.ShownPixels({9600, 7200}).height, 960);
    settings.devicePixelRatio = 1.5;
    QtMediaProbes fractional(settings);
    EXPECT_EQ(fractional.ShownPixels({15, 15 * 3}).width, 2);  // 1.5 rounds up, as Qt rounds
    // 45 units are 3 pixels, and 3 x 1.5 = 4.5 goes up to 5; rounding half to even would give 4.
    EXPECT_EQ(fractional.ShownPixels({15, 15 * 3}).height, 5);
}

// Bytes this process has read from files so far.
std::int64_t BytesRead() {
    // Linux keeps these counters as lines of a name and a number. rchar counts bytes returned by
    // read calls even when they come from the page cache, so a warm cache does not hide a repeated
    // read.
    std::ifstream io("/proc/self/io");
    std::string field;
    std::int64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:") return value;
    }
    return 0;
}

class RepeatedCheckTest : public QtMediaProbesTest {
protected:
    // Writes tune0.mid to tune3.mid, 1 to 4 seconds long, and returns the script that plays them.
    std::string FourMidiFiles() {
        std::string script;
        for (int i = 0; i < 4; ++i) {
            media.Midi("tune" + std::to_string(i) + ".mid", 1.0 + i);
            script += "PLAYMIDI.tune" + std::to_string(i) + ".mid\r\n";
        }
        return script;
    }

    // One check as Check Media makes it: probes and checker new each time.
    int CheckOnce(const std::vector<MediaReference>& references) {
        // The area is 1280 x 1024 pixels at 15 units each.
        MediaChecker checker(Probes("", GstMultimediaDevice::kDefaultSoundfont),
                             {folder, {19200, 15360}, kAnswerTime});
        int ok = 0;
        // Counts the good verdicts, so a caller can tell that every file was really probed.
        checker.Check(references, [&](const MediaResult& result) {
            ok += result.finding.verdict == Verdict::kOk ? 1 : 0;
        });
        return ok;
    }
};

TEST_F(RepeatedCheckTest, TheSoundfontIsReadOncePerCheckNotOncePerMidiFile) {
    const std::vector<MediaReference> references = FindMediaReferences(FourMidiFiles());
    ASSERT_EQ(CheckOnce(references), 4);  // plugins and caches warmed up
    const std::int64_t soundfont =
        QFileInfo(QString::fromStdString(GstMultimediaDevice::kDefaultSoundfont)).size();
    // A font above 1 MiB leaves at least half a MiB of slack in the limit below for the MIDI files
    // and other small reads. A missing font has size 0 and stops here.
    ASSERT_GT(soundfont, 1 << 20);
    const std::int64_t before = BytesRead();
    ASSERT_EQ(CheckOnce(references), 4);
    const std::int64_t read = BytesRead() - before;
    // Once a check reads it once; once a probe, four times.
    EXPECT_LT(read, soundfont * 3 / 2) << read << " bytes read for a soundfont of " << soundfont;
}

}  // namespace
}  // namespace corvelle
