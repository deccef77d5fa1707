#include "platform/qt_media_probes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <regex>

#include "engine/media_checker.h"
#include "platform/gst_device.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_pictures.h"

namespace corvelle {
namespace {

using testing::MediaFixtures;

struct Expected {
    std::string line;
    Verdict verdict;
    const char* detail;  // a regular expression over the whole detail
};

class QtMediaProbesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(media.IsValid());
        folder = media.Folder() + "/";
    }

    std::shared_ptr<QtMediaProbes> Probes(const std::string& cdDevice,
                                          const std::string& soundfont) {
        return std::make_shared<QtMediaProbes>(
            QtMediaProbes::Settings{soundfont, cdDevice, 96.0, std::chrono::seconds(5)});
    }

    // Checks a script whose lines are the expected rows, one row a line.
    void ExpectRows(const std::vector<Expected>& rows, const std::string& cdDevice,
                    const std::string& soundfont = GstMultimediaDevice::kDefaultSoundfont) {
        std::string script;
        for (const Expected& row : rows) script += row.line + "\r\n";
        const std::vector<MediaReference> references = FindMediaReferences(script);
        // 640 x 480 pixels at 96 dpi.
        MediaChecker checker(Probes(cdDevice, soundfont),
                             {folder, {9600, 7200}, std::chrono::seconds(5)});
        std::vector<MediaResult> results;
        checker.Check(references, [&](const MediaResult& result) { results.push_back(result); });
        ASSERT_EQ(results.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].line);
            EXPECT_EQ(results[i].reference->lineNumber, static_cast<int>(i) + 1);
            EXPECT_EQ(results[i].finding.verdict, rows[i].verdict);
            EXPECT_TRUE(std::regex_match(results[i].finding.detail, std::regex(rows[i].detail)))
                << results[i].finding.detail;
        }
    }

    void WriteBytes(const std::string& name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(folder + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadBytes(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MediaFixtures media;
    std::string folder;
};

TEST_F(QtMediaProbesTest, GeneratedMediaGetTheirVerdicts) {
    const QByteArray wave = ReadBytes(media.Wav("good.wav", 1.0));
    WriteBytes("cut.wav", wave.left(wave.size() / 2));
    WriteBytes("header-cut.wav", wave.left(30));
    media.Text("text.mid", "MThd? no, just words\n");
    media.Text("text.wav", "plain text named like a sound\n");
    media.Text("empty.wav", "");
    media.Midi("good.mid", 1.0);
    ASSERT_TRUE(testing::SavePicture(testing::QuadrantImage({1280, 720}),
                                     QString::fromStdString(folder + "wide.png"), "PNG"));
    ASSERT_TRUE(testing::SavePicture(testing::QuadrantImage({64, 48}),
                                     QString::fromStdString(folder + "small.bmp"), "BMP"));
    QByteArray broken = ReadBytes(folder + "small.bmp");
    broken.replace(14, 8, QByteArray(8, '\xFF'));  // the size fields of the info header
    WriteBytes("broken.bmp", broken);
    const std::string disc = media.CdImage("disc", {75, 75, 75});
    media.Text("tool.sh", "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(folder + "tool.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    media.Text("notes.txt", "not a program\n");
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

TEST_F(QtMediaProbesTest, PathsThatCannotNameAFileGetAClearVerdict) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(media.Wav("good.wav", 0.2)),
                            QString::fromStdString(folder + "sound.wav")));
    QDir(QString::fromStdString(folder)).mkdir("folder.wav");
    using namespace std::string_literals;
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

TEST_F(QtMediaProbesTest, MidiNeedsTheSoundfontThePlayerUses) {
    media.Midi("tune.mid", 0.5);
    media.Wav("chime.wav", 0.5);
    ExpectRows(
        {
            {"PLAYMIDI.tune.mid", Verdict::kError,
             "Not a sound GStreamer can play: the MIDI soundfont cannot be read: "
             "/no/such/font\\.sf2\\."},
            {"PLAYWAVE.chime.wav", Verdict::kOk, "Wave sound, plays for 0\\.5 s\\."},
        },
        "", "/no/such/font.sf2");
}

}  // namespace
}  // namespace corvelle
