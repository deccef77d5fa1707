// A show that plays sound, run again and again in one program on the real device, and sounds
// typed again and again into the Immediate window: what the process holds stays level. The first
// few rounds may fill GStreamer's and the synthesiser's first-use caches; Qt's thread pools,
// which grow on demand up to a bound, are counted apart.
#include "tests/support/sound_soak.h"

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "tests/support/sanitizer.h"

namespace corvelle::testing {
namespace {

constexpr int kWarmUp = 5;
constexpr int kRounds = 30;
constexpr int kFloorRounds = 10;
constexpr std::int64_t kShowMemoryAllowanceKb = 5 * 1024;
// A MIDI file closed while it plays leaves its synthesiser's few megabytes, now and then, in the
// memory arena of the streaming thread that made it, until that arena is used again; the floor
// can catch one such arena more at the end than after warming up. A leak of the size this guards
// against (megabytes a round) is far beyond it.
constexpr std::int64_t kImmediateMemoryAllowanceKb = 10 * 1024;

// Threads and descriptors after round 30 equal those after round 5. Memory is compared by its
// floor over the ten rounds from round 5 and the last ten: the streaming threads' memory arenas
// each keep a few megabytes for a while between rounds, and a leak raises the floor.
void ExpectLevel(const std::function<void()>& round, std::int64_t memoryAllowanceKb) {
    ProcessUsage warm, last;
    std::int64_t warmFloorKb = INT64_MAX, lastFloorKb = INT64_MAX;
    for (int i = 1; i <= kRounds; ++i) {
        round();
        const ProcessUsage now = ProcessUsage::Now();
        if (i == kWarmUp) warm = now;
        if (i == kRounds) last = now;
        if (i >= kWarmUp && i < kWarmUp + kFloorRounds) {
            warmFloorKb = std::min(warmFloorKb, now.residentKb);
        }
        if (i > kRounds - kFloorRounds) lastFloorKb = std::min(lastFloorKb, now.residentKb);
    }
    EXPECT_EQ(last.OwnThreads(), warm.OwnThreads())
        << last.Describe() << " after " << warm.Describe();
    EXPECT_EQ(last.OwnFileDescriptors(), warm.OwnFileDescriptors())
        << last.Describe() << " after " << warm.Describe();
    EXPECT_LE(last.qtPoolThreads, 2 * QThread::idealThreadCount()) << "Qt's pools are bounded";
    EXPECT_LE(lastFloorKb - warmFloorKb, memoryAllowanceKb)
        << lastFloorKb << " kB at the end against " << warmFloorKb << " kB after warming up";
}

TEST(SoundSoakTest, AShowRunAgainAndAgainHoldsThreadsDescriptorsAndMemoryLevel) {
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    SoundSoak soak;
    ExpectLevel([&] { soak.RunShow(); }, kShowMemoryAllowanceKb);
    EXPECT_TRUE(soak.program.run().soundDone) << "the last run waited for its MIDI file";
}

TEST(SoundSoakTest, SoundsTypedIntoTheImmediateWindowHoldThreadsDescriptorsAndMemoryLevel) {
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    SoundSoak soak;
    ExpectLevel([&] { soak.TypeSounds(); }, kImmediateMemoryAllowanceKb);
}

}  // namespace
}  // namespace corvelle::testing
