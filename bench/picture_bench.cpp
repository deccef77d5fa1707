// Showing a large photo against a plain full-resolution decode of the same file, side by side.
//
// The show path is a PICTURE line run through ExecuteLine on the real picture window, up to the
// moment the window has painted the picture. The baseline is QImageReader::read of the same
// file at full resolution, nothing else. Rounds alternate; the medians are compared.
//
// Peak memory is the rise of the process's peak resident set (VmHWM) over its resident set at
// the start of each measurement, with the peak reset first through /proc/self/clear_refs.
// The limits are for a 1920 x 1080 screen: on any other, the benchmark starts itself again on an
// Xvfb server of that size.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "bench/silent_device.h"
#include "engine/engine_context.h"
#include "engine/line_executor.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace corvelle {
namespace {

using bench::Median;
using bench::PrintRatio;

class BenchMainWindow : public MainWindowSurface {
public:
    explicit BenchMainWindow(std::string folder) : folder_(std::move(folder)) {}
    void SetStatusText(const std::string&) override {}
    void ShowCurrentLine() override {}
    void SetBusyPointer(bool) override {}
    std::string EditorText() override { return {}; }
    void RequestClose() override {}
    std::string DocumentFolder() override { return folder_; }
    void RunStateChanged() override {}

private:
    std::string folder_;
};

// Something like a photo: smooth light and shade with fine grain, so that the file is as hard
// to decode as a real one of its size.
bool WritePhoto(const QString& path) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(0.6, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(60, 110, 40));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(100),
                                         100 + random.bounded(150), 160));
        const int size = 40 + random.bounded(500);
        painter.drawEllipse(random.bounded(6000), random.bounded(4000), size, size);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = static_cast<int>(random.bounded(25)) - 12;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image.save(path, "JPG", 90);
}

long StatusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ":";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

bool ResetPeak() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct Sample {
    double ms = 0;
    long peakRiseKb = 0;
};

template <typename Work>
Sample Measure(Work work) {
    const bool reset = ResetPeak();
    const long before = StatusKb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    work();
    Sample sample;
    sample.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    sample.peakRiseKb = reset ? StatusKb("VmHWM") - before : -1;
    return sample;
}

// Notes the first paint of Image1 after it was armed.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

long Largest(const std::vector<long>& values) {
    return *std::max_element(values.begin(), values.end());
}

int Main() {
    QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    if (!WritePhoto(path)) {
        std::fprintf(stderr, "could not write the photo\n");
        return 1;
    }
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("photo 6000 x 4000 JPEG, %lld bytes; screen %d x %d\n",
                static_cast<long long>(QFile(path).size()), screen.width(), screen.height());

    RunState run;
    std::string startupArgument;
    OutputWindowHost output{ScriptWindowEvents{}};
    PictureWindowHost picture{ScriptWindowEvents{},
                              [] { return QGuiApplication::primaryScreen(); }};
    SilentMultimediaDevice device;
    QtDialogs dialogs;
    QtSystemServices system;
    BenchMainWindow mainWindow(folder.path().toStdString());
    EngineContext ctx{run, startupArgument, output, picture, device, dialogs, system, mainWindow};
    PaintWatch watch;

    QSize heldSize;
    qsizetype heldBytes = 0;
    bool shown = false;
    const auto show = [&] {
        run.currentLine = "PICTURE.photo.jpg";
        watch.painted = false;
        ExecuteLine(ctx);
        shown = picture.IsVisible() && picture.Window()->Image1()->isVisible();
        while (shown && !watch.painted) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        heldSize = picture.Window()->Image1()->Picture().size();
        heldBytes = picture.Window()->Image1()->Picture().sizeInBytes();
    };
    const auto hide = [&] {
        picture.HideImage();
        picture.Hide();
        QCoreApplication::processEvents();
    };
    qsizetype fullBytes = 0;
    const auto decode = [&] {
        QImageReader reader(path);
        const QImage image = reader.read();
        fullBytes = image.sizeInBytes();
    };

    // Warm-up: plugins loaded, the window and its backing store created.
    decode();
    picture.Ensure().Image1()->installEventFilter(&watch);
    show();
    hide();
    if (!shown) {
        std::fprintf(stderr, "the picture was not shown\n");
        return 1;
    }

    constexpr int kRounds = 9;
    std::vector<double> showMs, decodeMs;
    std::vector<long> showPeak, decodePeak;
    for (int round = 0; round < kRounds; ++round) {
        const Sample full = Measure(decode);
        decodeMs.push_back(full.ms);
        decodePeak.push_back(full.peakRiseKb);
        const Sample sample = Measure(show);
        showMs.push_back(sample.ms);
        showPeak.push_back(sample.peakRiseKb);
        hide();
    }

    const double showMedian = Median(showMs);
    const double decodeMedian = Median(decodeMs);
    std::printf(
        "full-resolution QImageReader::read: median %.1f ms, image %lld KB, peak RSS rise "
        "%ld KB (largest of %d rounds)\n",
        decodeMedian, static_cast<long long>(fullBytes / 1024), Largest(decodePeak), kRounds);
    std::printf(
        "PICTURE to painted window:          median %.1f ms, image %d x %d, %lld KB, peak "
        "RSS rise %ld KB (largest of %d rounds)\n",
        showMedian, heldSize.width(), heldSize.height(), static_cast<long long>(heldBytes / 1024),
        Largest(showPeak), kRounds);
    PrintRatio("time ratio show / decode:", showMedian / decodeMedian, 0.60);
    if (Largest(decodePeak) > 0) {
        PrintRatio(
            "peak memory ratio show / decode:",
            static_cast<double>(Largest(showPeak)) / static_cast<double>(Largest(decodePeak)),
            0.50);
    }
    return 0;
}

}  // namespace
}  // namespace corvelle

namespace {

constexpr QSize kLimitScreen(1920, 1080);

// Runs this program again on an Xvfb server with the screen the limits name.
int RunOnTheLimitsScreen(const char* self) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString screen =
        QString("-screen 0 %1x%2x24").arg(kLimitScreen.width()).arg(kLimitScreen.height());
    process.start("xvfb-run", {"-a", "-s", screen, QString::fromLocal8Bit(self)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "could not run on a %d x %d Xvfb screen\n", kLimitScreen.width(),
                     kLimitScreen.height());
        return 1;
    }
    return process.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::primaryScreen()->geometry().size() != kLimitScreen) {
        return RunOnTheLimitsScreen(argv[0]);
    }
    return corvelle::Main();
}
