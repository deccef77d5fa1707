// What a show that plays sound holds after it has run many times in one program: threads, file
// descriptors and resident memory after runs 5, 100 and 300, the real device on its default
// sink; the same for rounds of sounds typed into the Immediate window.
// Needs a display: xvfb-run -a build/bench/sound_soak_bench [runs] [--every]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/support/process_usage.h"
#include "tests/support/sound_soak.h"

namespace corvelle {
namespace {

using testing::ProcessUsage;

void Soak(const char* what, int rounds, bool every, const std::function<void()>& round) {
    std::printf("%s\n", what);
    ProcessUsage fifth;
    for (int i = 1; i <= rounds; ++i) {
        round();
        if (every || i == 5 || i == 100 || i == rounds) {
            const ProcessUsage now = ProcessUsage::Now();
            if (i == 5) fifth = now;
            std::printf(
                "  after %4d: %3d threads (%2d in Qt's pools)  %4d descriptors  %8.1f MB "
                "resident\n",
                i, now.threads, now.qtPoolThreads, now.fileDescriptors, now.residentKb / 1024.0);
            std::fflush(stdout);
        }
    }
    const ProcessUsage last = ProcessUsage::Now();
    std::printf(
        "  from run 5 to %d, apart from Qt's pools: %+d threads, %+d descriptors; %+.1f MB "
        "(%.1f kB a run)\n",
        rounds, last.OwnThreads() - fifth.OwnThreads(),
        last.OwnFileDescriptors() - fifth.OwnFileDescriptors(),
        (last.residentKb - fifth.residentKb) / 1024.0,
        static_cast<double>(last.residentKb - fifth.residentKb) / (rounds - 5));
}

}  // namespace
}  // namespace corvelle

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 && std::atoi(argv[1]) > 5 ? std::atoi(argv[1]) : 300;
    const bool every = argc > 2 && std::strcmp(argv[2], "--every") == 0;
    {
        corvelle::testing::SoundSoak soak;
        corvelle::Soak("The show (PICTURE, PLAYWAVE, WAITEOS, PLAYMIDI, WAITEOS), run again:",
                       rounds, every, [&] { soak.RunShow(); });
    }
    {
        corvelle::testing::SoundSoak soak;
        corvelle::Soak("PLAYWAVE, PLAYMIDI, CDTRACK and STOPPLAY typed into the Immediate window:",
                       rounds, every, [&] { soak.TypeSounds(); });
    }
    return 0;
}
