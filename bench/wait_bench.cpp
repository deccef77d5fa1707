// CPU that a TIMER wait costs: the real blocking event pass against a loop that spins on plain
// processEvents(), side by side over the same wait on the real output window's timer.
// Run under a display: xvfb-run -a ./build/bench/wait_bench [seconds]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "bench/bench_support.h"
#include "editor/form1.h"
#include "engine/wait_commands.h"
#include "platform/qt_platform.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace {

using corvelle::EngineContext;
using corvelle::Program;
using corvelle::QtSystemServices;

// The real system services, counting event passes; optionally spinning instead of blocking.
class CountingServices : public QtSystemServices {
public:
    explicit CountingServices(bool spin) : spin_(spin) {}
    void ProcessEvents() override {
        ++passes;
        if (spin_) {
            QCoreApplication::processEvents();
        } else {
            QtSystemServices::ProcessEvents();
        }
    }
    long passes = 0;

private:
    bool spin_;
};

struct Measured {
    double cpu = 0;
    double wall = 0;
    long passes = 0;
};

Measured MeasureTimer(Program& program, bool spin, int seconds) {
    CountingServices system(spin);
    EngineContext ctx{program.run,      program.startupArgument, *program.output,
                      *program.picture, program.platform.device, program.platform.boxes,
                      system,           *program.form1};
    const double cpu0 = corvelle::bench::ProcessCpuSeconds();
    const double wall =
        corvelle::bench::Time([&] { corvelle::Timer(ctx, std::to_string(seconds)); });
    return {corvelle::bench::ProcessCpuSeconds() - cpu0, wall, system.passes};
}

void Print(const char* name, const Measured& m) {
    std::printf("%-34s wall %6.2f s  cpu %9.4f s  %7.3f %% of one core  %9ld passes\n", name,
                m.wall, m.cpu, 100.0 * m.cpu / m.wall, m.passes);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    corvelle::QtPlatform platform{{CORVELLE_MODULE_DIR}};
    Program program(platform.Bundle(), "");
    // The window is made and start-up events settle first, so that neither side pays for them.
    program.output->Ensure();
    QCoreApplication::processEvents();

    const Measured blocking = MeasureTimer(program, false, seconds);
    const Measured spinning = MeasureTimer(program, true, seconds);

    std::printf("TIMER.%d on the output window's one-second timer\n", seconds);
    Print("blocking (QtSystemServices)", blocking);
    Print("spinning (plain processEvents())", spinning);
    const double share = 100.0 * blocking.cpu / blocking.wall;
    std::printf("blocking wait: %.3f %% of one core (limit 1 %%) %s\n", share,
                corvelle::bench::LimitVerdict(share, 1.0));
    return 0;
}
