// Check Media on a script of 1,000,000 lines, PICTURE and ECHO in turn: 500,000 references of
// one picture, all but the first answered from the checker's memory. Prints the longest time
// the window went without an event pass while the check ran, and the memory the check added at
// its peak, each against its limit, and the same gap for the same wait with no check running.
//   xvfb-run -a build/bench/media_check_window_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/form1.h"
#include "editor/media_check_command.h"
#include "editor/media_check_window.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_pictures.h"
#include "tests/support/test_program.h"

namespace corvelle {
namespace {

constexpr int kLines = 1000000;

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Notes the time of every event pass, and the memory the process holds at each.
class Pulse {
public:
    Pulse() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            turns_.push_back(clock_.nsecsElapsed());
            peak_ = std::max(peak_, ResidentBytes());
        });
        timer_.start(1);
        Restart();
    }
    void Restart() {
        turns_.assign(1, 0);
        clock_.start();
        peak_ = ResidentBytes();
    }
    double LongestGapMs() const {
        qint64 gap = 0;
        for (std::size_t i = 1; i < turns_.size(); ++i) {
            gap = std::max(gap, turns_[i] - turns_[i - 1]);
        }
        return bench::Ms(std::max(gap, clock_.nsecsElapsed() - turns_.back()));
    }
    std::int64_t Peak() const { return peak_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> turns_;
    std::int64_t peak_ = 0;
};

void Report(const char* what, double value, const char* unit, double limit) {
    std::printf("%-58s %8.1f %s (limit %.0f %s) %s\n", what, value, unit, limit, unit,
                value <= limit ? "ok" : "OVER");
}

int Main() {
    testing::MediaFixtures media;
    const std::string picture = media.Folder() + "/slide.png";
    testing::SavePicture(testing::QuadrantImage({1600, 1200}), QString::fromStdString(picture),
                         "PNG");
    std::string script;
    script.reserve(static_cast<std::size_t>(kLines) * 24);
    for (int line = 0; line < kLines; line += 2) {
        script += "PICTURE." + picture + "\r\nECHO.slide " + std::to_string(line / 2) + "\r\n";
    }
    testing::TestProgram program;
    Form1& form1 = program.form1();
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1)) return 1;
    form1.SetEditorText(script);
    MediaCheckCommand& command = form1.MediaCheck();
    bool finished = false;
    QObject::connect(&command, &MediaCheckCommand::Finished, [&] { finished = true; });
    QTest::qWait(200);
    // What taking the editor's text costs, apart: the check starts with it.
    QElapsedTimer taking;
    taking.start();
    form1.EditorText();
    const double textMs = static_cast<double>(taking.elapsed());
    form1.SetEditorText(script);
    QTest::qWait(200);

    Pulse pulse;
    // The same wait with nothing to do: what the machine's own gaps are.
    pulse.Restart();
    QTest::qWait(2000);
    const double idleGap = pulse.LongestGapMs();

    pulse.Restart();
    const std::int64_t before = ResidentBytes();
    QElapsedTimer clock;
    clock.start();
    command.Start();
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    const double gap = pulse.LongestGapMs();
    const double added = static_cast<double>(pulse.Peak() - before) / 1048576.0;
    std::printf("%s in %.1f s, %d rows\n",
                command.Window()->Summary()->text().toStdString().c_str(), seconds,
                command.Window()->Model()->rowCount());
    Report("Longest gap between event passes, idle", idleGap, "ms", 100);
    Report("Longest gap between event passes, 500,000 references", gap, "ms", 100);
    Report("Memory the check adds at its peak", added, "MB", 200);
    std::printf("(taking the editor's text for the check, on the GUI thread: %.0f ms)\n", textMs);
    return 0;
}

}  // namespace
}  // namespace corvelle

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return corvelle::Main();
}
