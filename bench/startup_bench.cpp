// Start-up as a user meets it: the real program started as a whole process, from its start to
// the moment its main window is mapped on the screen, against a bare Qt main window started the
// same way. Rounds alternate; the medians are compared. Run under an X server (xvfb-run); an
// argument names another build of the program to measure instead.
#include <poll.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

using namespace corvelle::bench;

namespace {

constexpr const char* kBareWindow = "--bare-window";
constexpr int kRounds = 31;
constexpr double kLimit = 1.3;

// Hears of every top-level window mapped on the display.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Ok() const { return xcb_connection_has_error(connection_) == 0; }

    // Forgets the maps seen so far.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // When the next top-level window is mapped; nothing after timeoutMs.
    std::optional<Clock::time_point> NextMap(int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(event);
                if (mapped) return Clock::now();
            }
            poll(&fd, 1, 50);
        }
        return std::nullopt;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Milliseconds from starting program to its first window on the screen.
std::optional<double> TimeToWindow(MapWatch& watch, const QString& program,
                                   const QStringList& arguments, const QProcessEnvironment& env) {
    watch.Drain();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(program, arguments);
    const std::optional<Clock::time_point> mapped = watch.NextMap(20000);
    process.kill();
    process.waitForFinished();
    if (!mapped) return std::nullopt;
    return Seconds(*mapped - start) * 1e3;
}

int BareWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare");
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kBareWindow) return BareWindow(argc, argv);
    MapWatch watch;
    if (!watch.Ok()) {
        std::fprintf(stderr, "startup_bench needs an X display\n");
        return 1;
    }
    // Both start with empty settings and caches of their own, as on a fresh account.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        env.insert(name, home.filePath(name));
    }
    env.insert("QT_QPA_PLATFORM", "xcb");
    const QString self = QString::fromLocal8Bit(argv[0]);
    // Another build of the program may be named, to compare it on the same display.
    const QString real = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(CORVELLE_PROGRAM);
    std::vector<double> program, bare;
    for (int round = 0; round < kRounds; ++round) {
        const std::optional<double> a = TimeToWindow(watch, real, {}, env);
        const std::optional<double> b = TimeToWindow(watch, self, {kBareWindow}, env);
        if (!a || !b) {
            std::fprintf(stderr, "a window did not appear within 20 s\n");
            return 1;
        }
        program.push_back(*a);
        bare.push_back(*b);
    }
    std::printf("medians of %d rounds, each a whole process, started in turn\n", kRounds);
    std::printf("bare QMainWindow, start to window mapped:  %7.1f ms\n", Median(bare));
    std::printf("corvelle, start to main window mapped:     %7.1f ms\n", Median(program));
    PrintRatio("start-up ratio corvelle / bare window:", Median(program) / Median(bare), kLimit);
    return 0;
}
