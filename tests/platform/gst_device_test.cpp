#include "platform/sound/gst_device.h"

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
using testing::SinkWatch;

class GstDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(media.IsValid());
        // A loaded or sanitized build can take seconds to preroll; no test here is about the limit.
        device.SetOpenTimeout(std::chrono::seconds(60));
        device.SetAudioSink([this] { return sinks.Watch(MakeCaptureSink(&capture)); });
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

    // The loudest sample of a file played to its end.
    double PeakDbfsOf(const char* type, const std::string& path) {
        capture.Clear();
        if (!OpenFile(type, path) || !device.Command("play")) return -1000;
        if (WaitForCompletion() != notify::kSuccessful) return -1000;
        device.Command("close");
        return capture.PeakDbfs();
    }

    MediaFixtures media;
    SampleCapture capture;
    SinkWatch sinks;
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

// The synthesiser's own gain leaves MIDI far below a wave file mastered to full scale.
TEST_F(GstDeviceTest, MidiAtFullVelocityPeaksWithinSixDecibelsOfAFullScaleWave) {
    const double wave = PeakDbfsOf("WaveAudio", media.Wav("full.wav", 0.3, 440.0, 1.0));
    const double midi =
        PeakDbfsOf("Sequencer", media.MidiTune("tune.mid", {60, 64, 67, 72}, 0.25, 127));
    RecordProperty("wave_peak_dbfs", std::to_string(wave));
    RecordProperty("midi_peak_dbfs", std::to_string(midi));
    EXPECT_GT(wave, -0.1);
    EXPECT_GE(midi, wave - 6.0) << "wave " << wave << " dBFS";
    EXPECT_LT(capture.Peak(), 32767) << "a single line of notes must not clip";
}

// A sound that ended gives up the audio output (a sound server's stream would otherwise run on
// until the close), while the device stays open as the callers see it.
TEST_F(GstDeviceTest, TheAudioOutputIsGivenUpAtTheEndAndTheDeviceStaysOpen) {
    const struct {
        const char* type;
        std::string path;
    } cases[] = {{"WaveAudio", media.Wav("tone.wav", 0.2)},
                 {"Sequencer", media.Midi("n.mid", 0.2)}};
    for (const auto& sound : cases) {
        ASSERT_TRUE(OpenFile(sound.type, sound.path)) << sound.type;
        ASSERT_TRUE(device.Command("play"));
        EXPECT_EQ(sinks.State(sinks.Count() - 1), GST_STATE_PLAYING) << sound.type;
        EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
        EXPECT_LE(sinks.State(sinks.Count() - 1), GST_STATE_READY) << sound.type;
        // Still open and at its end: "play" completes at once, and nothing more is heard.
        const std::int64_t frames = capture.Frames();
        ASSERT_TRUE(device.Command("play"));
        EXPECT_EQ(WaitForCompletion(200), notify::kSuccessful) << sound.type;
        EXPECT_EQ(capture.Frames(), frames);
        EXPECT_TRUE(device.Command("stop"));
        EXPECT_TRUE(device.Command("close"));
        EXPECT_FALSE(sinks.Alive(sinks.Count() - 1)) << sound.type;
    }
}

// Stopped and closed, a sound leaves nothing behind: not its pipeline, not the synthesiser.
TEST_F(GstDeviceTest, ASoundReplacedWhilePlayingIsReleasedAtOnce) {
    const std::string sounds[][2] = {{"WaveAudio", media.Wav("long.wav", 2.0)},
                                     {"Sequencer", media.Midi("long.mid", 2.0)}};
    for (const auto& sound : sounds) {
        ASSERT_TRUE(OpenFile(sound[0].c_str(), sound[1]));
        ASSERT_TRUE(device.Command("play"));
        EXPECT_EQ(WaitForCompletion(100), std::nullopt);
        device.Command("stop");
        device.Command("close");
        EXPECT_FALSE(sinks.Alive(sinks.Count() - 1)) << sound[0];
    }
    // And one that played to its end, reported, is released by the next open.
    ASSERT_TRUE(OpenFile("WaveAudio", media.Wav("short.wav", 0.1)));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    const std::size_t ended = sinks.Count() - 1;
    ASSERT_TRUE(OpenFile("Sequencer", media.Midi("next.mid", 0.1)));
    EXPECT_FALSE(sinks.Alive(ended));
    EXPECT_TRUE(sinks.Alive(sinks.Count() - 1));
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
    device.SetOpenTimeout(std::chrono::seconds(60));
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
    giveUp.start(30000);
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

// At the end of the disc the output is given up; the disc stays open, and "next" and "play" go
// on from the following track as before.
TEST_F(GstCdTest, AtTheEndOfTheDiscTheOutputIsGivenUpAndTheDiscStaysOpen) {
    ASSERT_TRUE(OpenDisc(Disc()));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_EQ(capture.Runs(), FromTrack(0));
    EXPECT_LE(sinks.State(0), GST_STATE_READY);
    EXPECT_EQ(device.Tracks(), 3);
    capture.Clear();
    ASSERT_TRUE(device.Command("next"));
    ASSERT_TRUE(device.Command("play"));
    EXPECT_EQ(WaitForCompletion(), notify::kSuccessful);
    EXPECT_EQ(capture.Runs(), FromTrack(1));
    EXPECT_LE(sinks.State(0), GST_STATE_READY);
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
