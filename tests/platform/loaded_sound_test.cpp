#include "platform/loaded_sound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "tests/support/media_fixtures.h"

namespace corvelle::testing {
namespace {

// Processes events until the device reports a completion or 30 s have passed.
std::vector<int> WaitForCompletion(const std::vector<int>& codes) {
    bool timedOut = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { timedOut = true; });
    giveUp.start(30000);
    while (codes.empty() && !timedOut) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return codes;
}

// The device and the probes of the sound module, loaded from the first folder that holds it.
// What the program set before the load (the sound, the completion handler) reaches the device.
TEST(LoadedSound, TheModulesDevicePlaysWhatWasSetBeforeItWasLoaded) {
    MediaFixtures media;
    QTemporaryDir empty;
    LoadedSound sound({empty.path(), CORVELLE_MODULE_DIR}, std::chrono::seconds(60));
    std::vector<int> codes;
    sound.SetNotify([&](int code) { codes.push_back(code); });
    sound.SetDeviceType("WaveAudio");
    const std::string wave = media.Wav("tone.wav", 0.3);
    sound.SetFileName(wave);
    ASSERT_TRUE(sound.Command("open"));
    ASSERT_TRUE(sound.Command("play"));
    EXPECT_EQ(WaitForCompletion(codes), std::vector<int>{notify::kSuccessful});
    EXPECT_EQ(sound.Tracks(), 0);
    EXPECT_TRUE(sound.Command("close"));

    const SoundFacts facts = sound.MakeMediaProbes(nullptr)->ProbeSound(wave, SoundKind::kWave);
    EXPECT_TRUE(facts.playable) << facts.problem;
    EXPECT_NEAR(facts.seconds, 0.3, 0.05);
}

// Without the module nothing opens, and what a device never opened always does still succeeds.
TEST(LoadedSound, WithoutTheModuleNothingOpens) {
    MediaFixtures media;
    QTemporaryDir empty;
    LoadedSound sound({empty.path()});
    bool notified = false;
    sound.SetNotify([&](int) { notified = true; });
    EXPECT_TRUE(sound.Command("stop"));
    EXPECT_TRUE(sound.Command("close"));
    sound.SetDeviceType("WaveAudio");
    sound.SetFileName(media.Wav("tone.wav", 0.1));
    EXPECT_FALSE(sound.Command("open"));
    EXPECT_FALSE(sound.Command("play"));
    EXPECT_EQ(sound.Tracks(), 0);
    EXPECT_TRUE(sound.Command("close"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(notified);
}

}  // namespace
}  // namespace corvelle::testing
