// The sound commands driving the real GStreamer device, with the other surfaces faked.
#include <gtest/gtest.h>

#include <QTimer>

#include "engine/wait_commands.h"
#include "platform/sound/gst_device.h"
#include "tests/support/capture_sink.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/real_device_engine.h"

namespace corvelle {
namespace {

using testing::MediaFixtures;
using testing::ProcessEventsFor;
using testing::SampleCapture;

constexpr std::int64_t kRate = MediaFixtures::kWavRate;

class SoundPlayback : public ::testing::Test {
protected:
    SoundPlayback() {
        engine.device.SetAudioSink([this] { return testing::MakeCaptureSink(&capture); });
    }

    void Run(const std::string& text) { engine.Run(text); }
    // Frames played when the line of the fake's transcript was written.
    void RecordFramesAt(const std::string& line, std::int64_t* frames) {
        engine.At(line, [this, frames] { *frames = capture.Frames(); });
    }

    SampleCapture capture;
    testing::RealDeviceEngine engine;
};

TEST_F(SoundPlayback, TheLineAfterWaitEosRunsWhenTheSoundHasPlayedToItsEnd) {
    engine.media.Wav("tone.wav", 0.5);
    std::int64_t framesAtAfter = -1;
    RecordFramesAt("output.append \"after\"", &framesAtAfter);
    Run("PLAYWAVE.tone.wav\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(framesAtAfter, kRate / 2);
    EXPECT_TRUE(engine.fake.run.soundDone);
    EXPECT_GT(engine.fake.system.realPasses, 0);
}

TEST_F(SoundPlayback, MidiIsWaitedForLikeWave) {
    engine.media.Midi("note.mid", 0.4);
    std::int64_t framesAtAfter = -1;
    RecordFramesAt("output.append \"after\"", &framesAtAfter);
    Run("PLAYMIDI.note.mid\r\nWAITEOS.\r\nECHO.after");
    EXPECT_NEAR(static_cast<double>(framesAtAfter), 0.4 * kRate, 0.1 * kRate);
}

TEST_F(SoundPlayback, ASecondSoundReplacesTheFirstAtOnce) {
    // Each sound holds one level, so the capture's runs tell what each played.
    engine.media.LevelWav("one.wav", 0.5, 1000);
    engine.media.LevelWav("two.wav", 0.3, 2000);
    Run("PLAYWAVE.one.wav\r\nPLAYWAVE.two.wav\r\nWAITEOS.\r\nECHO.after");
    std::vector<SampleCapture::Run> runs = capture.Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), (SampleCapture::Run{2000, kRate * 3 / 10})) << "the second, whole";
    runs.pop_back();
    // Before it, the first: nothing at all when the second came soon enough, else well short of
    // its 0.5 s, as the second line did not wait for it. The margin is wide because a loaded
    // machine can take a while to start the second sound.
    ASSERT_LE(runs.size(), 1u);
    if (!runs.empty()) {
        EXPECT_EQ(runs[0].value, 1000);
        EXPECT_LT(runs[0].frames, kRate / 4);
    }
}

TEST_F(SoundPlayback, TheEndOfTheRunCutsOffASoundNotWaitedFor) {
    engine.media.Wav("tone.wav", 0.5);
    Run("PLAYWAVE.tone.wav");
    const std::int64_t framesAtEnd = capture.Frames();
    ProcessEventsFor(700);
    EXPECT_EQ(capture.Frames(), framesAtEnd);
    EXPECT_LT(framesAtEnd, kRate / 2);
    EXPECT_FALSE(engine.fake.run.soundPlaying);
}

TEST_F(SoundPlayback, EscapeDuringWaitEosStopsTheSoundAndTheRun) {
    engine.media.Wav("tone.wav", 1.0);
    QTimer::singleShot(200, [this] { OnKeyPress(engine.ctx, 27); });
    Run("PLAYWAVE.tone.wav\r\nWAITEOS.\r\nECHO.after");
    const std::int64_t framesAtEscape = capture.Frames();
    EXPECT_EQ(engine.fake.run.failStatus, "FAIL");
    EXPECT_TRUE(engine.fake.log.Filter({"output.append"}).empty());
    EXPECT_LT(framesAtEscape, kRate / 2);
    ProcessEventsFor(300);
    EXPECT_EQ(capture.Frames(), framesAtEscape);
}

TEST_F(SoundPlayback, CdTrackPlaysOnWhileTheNextLinesRun) {
    constexpr int kSectors = 30;  // 0.4 s a track
    engine.device.SetCdDevice(engine.media.CdImage("disc", {kSectors, kSectors, kSectors}));
    std::int64_t framesAtAfter = -1;
    engine.At("output.append \"after\"", [&] {
        framesAtAfter = capture.Frames();
        ProcessEventsFor(200);  // the run goes on; the disc plays meanwhile
    });
    Run("CDTRACK.3\r\nWAITEOS.\r\nECHO.after");
    EXPECT_LT(framesAtAfter, MediaFixtures::SectorFrames(kSectors) / 2);
    const std::vector<SampleCapture::Run> runs = capture.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].value, MediaFixtures::TrackValue(3));
    EXPECT_GT(runs[0].frames, 0);
    EXPECT_LT(runs[0].frames, MediaFixtures::SectorFrames(kSectors));  // cut off by the end
}

TEST_F(SoundPlayback, AFileThatCannotPlayIsReportedAndNotWaitedFor) {
    engine.media.Text("notes.wav", "these are words, not samples");
    Run("PLAYWAVE.notes.wav\r\nPLAYMIDI.missing.mid\r\nWAITEOS.\r\nECHO.after");
    EXPECT_EQ(engine.fake.log.Filter({"output.append"}),
              (std::vector<std::string>{"output.append \"Could not play \\\"notes.wav\\\".\"",
                                        "output.append \"Could not play \\\"missing.mid\\\".\"",
                                        "output.append \"after\""}));
    EXPECT_EQ(engine.fake.system.realPasses, 0);
}

}  // namespace
}  // namespace corvelle
