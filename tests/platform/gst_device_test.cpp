#include "platform/gst_device.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/capture_sink.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/media_fixtures.h"

namespace corvelle {
namespace {

using testing::MakeCaptureSink;
using testing::MediaFixtures;
using testing::SampleCapture;

class GstDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(media.IsValid());
        device.SetAudioSink([this] { return MakeCaptureSink(&capture); });
        device.SetNotify([this](int code) { codes.push_back(code); });
    }

    // Processes events until a completion arrives or the time is up.
    std::optional<int> WaitForCompletion(int milliseconds = 5000) {
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] { timedOut = true; });
        deadline.start(milliseconds);
        const std::size_t before = codes.size();
        while (codes.size() == before && !timedOut) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (codes.size() == before) return std::nullopt;
        return codes.back();
    }

    bool OpenFile(const char* type, const std::string& path) {
        device.SetDeviceType(type);
        device.SetFileName(path);
        return device.Command("open");
    }

    MediaFixtures media;
    SampleCapture capture;
    GstMultimediaDevice device;
    std::vector<int> codes;
};

constexpr std::int64_t kHalfSecond = MediaFixtures::kWavRate / 2;

TEST_F(GstDeviceTest, WavPlaysToItsEndAndReportsSuccess) {
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.5)));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_EQ(capture.Frames(), kHalfSecond);
    EXPECT_GT(capture.Peak(), 10000);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(GstDeviceTest, MidiPlaysThroughTheConfiguredSoundfont) {
    EXPECT_EQ(device.Soundfont(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
    const std::string midi = media.Midi("note.mid", 0.5);
    ASSERT_TRUE(OpenFile("Sequencer", midi));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_NEAR(static_cast<double>(capture.Frames()), kHalfSecond, kHalfSecond * 0.2);
    EXPECT_GT(capture.Peak(), 100);  // the synthesiser sounded the note

    // The soundfont really is the one set: without it the synthesiser cannot start.
    device.Command("close");
    device.SetSoundfont(media.Folder() + "/missing.sf2");
    EXPECT_FALSE(OpenFile("Sequencer", midi));
}

TEST_F(GstDeviceTest, FilesThatCannotPlayFailToOpen) {
    const std::string cases[] = {
        media.Folder() + "/missing.wav",
        media.Text("words.wav", "not a sound at all, just a few words of text"),
        media.Text("empty.wav", ""),
        media.Folder(),
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(OpenFile("WaveAudio", path)) << path;
        EXPECT_FALSE(device.Command("play")) << path;
    }
    EXPECT_FALSE(OpenFile("Sequencer", media.Text("words.mid", "MThd but not really")));
    // A pipe without a writer would block the open for ever, a device would never end.
    const testing::TempFolder folder;
    for (const testing::SpecialFile& special : testing::MakeSpecialFiles(folder)) {
        EXPECT_FALSE(OpenFile("WaveAudio", special.path)) << special.name;
        EXPECT_FALSE(OpenFile("Sequencer", special.path)) << special.name;
    }
    EXPECT_FALSE(OpenFile("NoSuchDevice", media.Wav("tone.wav", 0.1)));
}

// File names are the file system's own bytes: UTF-8, beyond Windows-1252 too.
TEST_F(GstDeviceTest, FileNamesAreTheFileSystemsBytes) {
    for (const char* name : {"t\xC3\xB6ne.wav", "\xE9\x9F\xB3\xE6\xA5\xBD.wav"}) {
        EXPECT_TRUE(OpenFile("WaveAudio", media.Wav(name, 0.1))) << name;
    }
}

TEST_F(GstDeviceTest, CommandsWithNothingOpen) {
    EXPECT_TRUE(device.Command("stop"));
    EXPECT_TRUE(device.Command("close"));
    EXPECT_FALSE(device.Command("play"));
    EXPECT_FALSE(device.Command("next"));
    EXPECT_FALSE(device.Command("rewind"));
    EXPECT_EQ(device.Tracks(), 0);
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.1)));
    EXPECT_FALSE(device.Command("next"));  // only a CD has tracks
    EXPECT_EQ(device.Tracks(), 0);
}

TEST_F(GstDeviceTest, StopEndsPlayingWithoutACompletion) {
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.3)));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_TRUE(device.Command("stop"));
    EXPECT_TRUE(device.Command("close"));
    EXPECT_EQ(WaitForCompletion(600), std::nullopt);
    EXPECT_LT(capture.Frames(), MediaFixtures::kWavRate * 3 / 10);
}

// The end of a sound that was never waited for must not be taken for the end of the next one.
TEST_F(GstDeviceTest, ASupersededSoundsEndIsNotReported) {
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("short.wav", 0.1)));
    ASSERT_TRUE(device.Command("play"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // it ends; nobody looks
    device.Command("stop");
    device.Command("close");
    const std::int64_t firstFrames = capture.Frames();
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.5)));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_EQ(capture.Frames() - firstFrames, kHalfSecond);
    EXPECT_EQ(codes.size(), 1u);
}

// A completion must also come through to a wait nested inside another event handler.
TEST_F(GstDeviceTest, CompletionReachesANestedWait) {
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.2)));
    std::optional<int> nested;
    bool done = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(device.Command("play"));
        nested = WaitForCompletion();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(nested, notify::kSuccessful);
}

void PostErrorOnRender(GstElement* sink, GstBuffer*, GstPad*, gpointer) {
    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_WRITE, "gone");
    gst_element_post_message(sink, gst_message_new_error(GST_OBJECT(sink), error, "test"));
    g_error_free(error);
}

TEST_F(GstDeviceTest, AnErrorWhilePlayingReportsFailureOnce) {
    device.SetAudioSink([] {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
        g_signal_connect(sink, "handoff", G_CALLBACK(PostErrorOnRender), nullptr);
        return sink;
    });
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("tone.wav", 0.3)));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kFailure);
    EXPECT_EQ(WaitForCompletion(600), std::nullopt);
    EXPECT_FALSE(device.Command("play"));
}

// Without a sound card the default sink plays silently in real time and still ends.
TEST(GstDeviceDefaultSink, PlaysToTheEnd) {
    MediaFixtures media;
    GstMultimediaDevice device;
    int code = 0;
    device.SetNotify([&](int c) { code = c; });
    device.SetDeviceType("WaveAudio");
    device.SetFileName(media.Wav("tone.wav", 0.2));
    ASSERT_TRUE(device.Command("open"));
    ASSERT_TRUE(device.Command("play"));
    // A guard timer owned by the test, so that it cannot fire into a later test's stack.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { code = -1; });
    giveUp.start(5000);
    while (code == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(code, notify::kSuccessful);
}

class GstCdTest : public GstDeviceTest {
protected:
    static constexpr int kSectors[] = {30, 24, 18};  // tracks of 0.4, 0.32 and 0.24 s

    bool OpenDisc(const std::string& image) {
        device.SetCdDevice(image);
        device.SetDeviceType("CDAudio");
        device.SetFileName("");
        return device.Command("open");
    }
    std::string Disc() { return media.CdImage("disc", {kSectors[0], kSectors[1], kSectors[2]}); }
    // Runs expected when playing from a 0-based track to the end of the disc.
    static std::vector<SampleCapture::Run> FromTrack(int first) {
        std::vector<SampleCapture::Run> runs;
        for (int t = first; t < 3; ++t) {
            runs.push_back(
                {MediaFixtures::TrackValue(t + 1), MediaFixtures::SectorFrames(kSectors[t])});
        }
        return runs;
    }
};

TEST_F(GstCdTest, CountsTheTracksOfTheImage) {
    ASSERT_TRUE(OpenDisc(Disc()));
    EXPECT_EQ(device.Tracks(), 3);
    device.Command("close");
    EXPECT_EQ(device.Tracks(), 0);
    EXPECT_FALSE(OpenDisc(media.Folder() + "/missing.cue"));
    EXPECT_EQ(device.Tracks(), 0);
    EXPECT_FALSE(OpenDisc(media.Text("bad.cue", "this is no disc")));
    EXPECT_EQ(device.Tracks(), 0);
}

TEST_F(GstCdTest, PlaysFromTheTrackReachedByNextToTheEndOfTheDisc) {
    const std::string disc = Disc();
    for (int nexts = 0; nexts < 3; ++nexts) {
        capture.Clear();
        ASSERT_TRUE(OpenDisc(disc));
        for (int i = 0; i < nexts; ++i) EXPECT_TRUE(device.Command("next"));
        ASSERT_TRUE(device.Command("play"));
        EXPECT_EQ(WaitForCompletion(), notify::kSuccessful) << nexts;
        EXPECT_EQ(capture.Runs(), FromTrack(nexts)) << nexts << " next commands";
        device.Command("stop");
        device.Command("close");
    }
}

TEST_F(GstCdTest, NextStopsAtTheLastTrack) {
    ASSERT_TRUE(OpenDisc(Disc()));
    EXPECT_TRUE(device.Command("next"));
    EXPECT_TRUE(device.Command("next"));
    EXPECT_FALSE(device.Command("next"));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_EQ(capture.Runs(), FromTrack(2));
}

TEST_F(GstCdTest, NextWhilePlayingMovesOnAtOnce) {
    ASSERT_TRUE(OpenDisc(Disc()));
    ASSERT_TRUE(device.Command("play"));
    QTimer::singleShot(150, [this] { EXPECT_TRUE(device.Command("next")); });
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    const std::vector<SampleCapture::Run> runs = capture.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].value, MediaFixtures::TrackValue(1));
    EXPECT_LT(runs[0].frames, MediaFixtures::SectorFrames(kSectors[0]));  // left early
    EXPECT_EQ(std::vector(runs.begin() + 1, runs.end()), FromTrack(1));
}

}  // namespace
}  // namespace corvelle
