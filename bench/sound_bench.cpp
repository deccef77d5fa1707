// What a user feels of sound playback: how soon a PLAYWAVE is heard, how soon the line after a
// WAITEOS runs once the sound has ended, and what a long WAITEOS costs the GUI thread.
// Runs the real engine and device; needs a display (xvfb-run -a build/bench/sound_bench).
#include <gst/gst.h>
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/gst_device.h"
#include "tests/support/capture_sink.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/real_device_engine.h"

namespace corvelle {
namespace {

using Clock = std::chrono::steady_clock;
using testing::MediaFixtures;
using testing::SampleCapture;

// An odd count, so the median is a value that was really measured: the eighth of fifteen.
constexpr int kRepeats = 15;
constexpr double kStartTargetMs = 50;
constexpr double kEndTargetMs = 50;
constexpr double kWaitCpuTargetPercent = 1;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counts the calling thread alone, so both readings of a pair must come from the same thread.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// User and system time of all the process's threads together, including those GStreamer starts.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Stats {
    double median = 0, worst = 0;
};

// Takes a copy because it sorts. The median is the element at size / 2: index 7 of 15, or the
// upper of the two middle values when the count is even. No values give zeros.
Stats Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return {};
    return {values[values.size() / 2], values.back()};
}

void PrintFigure(const char* what, const Stats& s, double target) {
    // The median alone decides: 40 ms against a target of 50 gives 0.800 and OK, however high the
    // worst value is.
    const double ratio = s.median / target;
    std::printf(
        "%-58s median %7.2f ms  worst %7.2f ms  target %4.0f ms  ratio %.3f (limit 1.00) %s\n",
        what, s.median, s.worst, target, ratio, ratio <= 1.0 ? "OK" : "OVER");
}

// Records when the first buffer reaches a sink element, whatever the sink does with it.
class FirstArrival {
public:
    // The probe keeps a bare pointer to this object, which must therefore outlive the sink's use.
    // The pad from gst_element_get_static_pad comes with a reference that has to be given back.
    void Attach(GstElement* sink) {
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &FirstArrival::OnBuffer, this, nullptr);
        gst_object_unref(pad);
    }
    void Reset() { at_.reset(); }
    std::optional<Clock::time_point> At() const { return at_; }

private:
    // Called on the thread that delivers the buffer. Returning REMOVE lets the buffer through and
    // takes the probe away, so later buffers cost nothing; after a Reset, a new time needs a sink
    // that has been through Attach again.
    static GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo*, gpointer self) {
        auto* arrival = static_cast<FirstArrival*>(self);
        if (!arrival->at_) arrival->at_ = Clock::now();
        return GST_PAD_PROBE_REMOVE;
    }
    std::optional<Clock::time_point> at_;
};

using Bench = testing::RealDeviceEngine;

// Bare playbin, the same file and sink, straight to PLAYING: the least any player pays.
double BaselineStartMs(const std::string& path, SampleCapture& capture) {
    capture.Clear();
    // The clock starts before the element is made, so creating playbin is part of the baseline.
    const Clock::time_point start = Clock::now();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    // playbin takes over the sink and copies the URI, so only the URI string is freed here and the
    // sink goes with playbin.
    g_object_set(playbin, "uri", uri, "audio-sink", testing::MakeCaptureSink(&capture), nullptr);
    g_free(uri);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    // Without a limit, a file that never plays would hold the loop for good. After five seconds
    // the result is -1.
    const Clock::time_point giveUp = start + std::chrono::seconds(5);
    while (!capture.FirstPlayed() && Clock::now() < giveUp) g_usleep(200);
    const double ms = capture.FirstPlayed() ? Ms(*capture.FirstPlayed() - start) : -1;
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return ms;
}

void MeasureStart(Bench& bench) {
    const std::string wav = bench.media.Wav("short.wav", 0.1);
    SampleCapture capture;
    FirstArrival arrival;
    // The callback refers to locals of this function, so each measurement sets its own sink before
    // running a script.
    bench.device.SetAudioSink([&] {
        GstElement* sink = testing::MakeCaptureSink(&capture);
        arrival.Attach(sink);
        return sink;
    });
    Clock::time_point lineStart;
    // The clock starts when the script reaches this line, which leaves the cost of starting the
    // run out of the figure.
    bench.AtLine("PLAYWAVE.short.wav", [&] { lineStart = Clock::now(); });
    std::vector<double> handed, played, baseline;
    for (int i = 0; i < kRepeats; ++i) {
        capture.Clear();
        arrival.Reset();
        // WAITEOS keeps the run going until the sound has ended, so both times are there to be
        // read on the next lines.
        bench.Run("PLAYWAVE.short.wav\r\nWAITEOS.");
        handed.push_back(Ms(*arrival.At() - lineStart));
        played.push_back(Ms(*capture.FirstPlayed() - lineStart));
        // Must come after the two readings above, because it clears the same capture. Taking it in
        // every round lets a change in the machine's load touch both series.
        baseline.push_back(BaselineStartMs(wav, capture));
    }
    PrintFigure("PLAYWAVE to first sample handed to the sink", Summarise(handed), kStartTargetMs);
    PrintFigure("PLAYWAVE to first sample played (sink in real time)", Summarise(played),
                kStartTargetMs);
    // The baseline has no target of its own. The last figure is the difference of the medians: 30
    // ms played against 25 ms bare prints +5.00.
    const Stats base = Summarise(baseline);
    std::printf("%-58s median %7.2f ms  worst %7.2f ms  (the device: %+.2f ms)\n",
                "  baseline: bare playbin to first sample played", base.median, base.worst,
                Summarise(played).median - base.median);

    // The sink users get by default (a silent fake sink on a machine without a sound card).
    std::vector<double> defaultSink;
    // This sink has no SampleCapture behind it, so only the arrival of the first buffer can be
    // timed, not when it is played.
    bench.device.SetAudioSink([&] {
        GstElement* sink = gst_element_factory_make(GstMultimediaDevice::kDefaultSink, nullptr);
        arrival.Attach(sink);
        return sink;
    });
    for (int i = 0; i < kRepeats; ++i) {
        arrival.Reset();
        bench.Run("PLAYWAVE.short.wav\r\nWAITEOS.");
        defaultSink.push_back(Ms(*arrival.At() - lineStart));
    }
    PrintFigure("PLAYWAVE to first sample handed to autoaudiosink", Summarise(defaultSink),
                kStartTargetMs);
}

void MeasureEnd(Bench& bench) {
    bench.media.Wav("end.wav", 0.3);
    SampleCapture capture;
    bench.device.SetAudioSink([&] { return testing::MakeCaptureSink(&capture); });
    Clock::time_point after;
    // Marks when the script gets to the line after WAITEOS; the delay is counted from the end of
    // the last sample in the capture.
    bench.AtLine("ECHO.after", [&] { after = Clock::now(); });
    std::vector<double> delays;
    for (int i = 0; i < kRepeats; ++i) {
        capture.Clear();
        bench.Run("PLAYWAVE.end.wav\r\nWAITEOS.\r\nECHO.after");
        delays.push_back(Ms(after - *capture.LastEnded()));
    }
    PrintFigure("end of the sound to the line after WAITEOS", Summarise(delays), kEndTargetMs);
}

void MeasureWaitCpu(Bench& bench) {
    constexpr double kSeconds = 10;
    bench.media.Wav("long.wav", kSeconds);
    bench.device.SetAudioSink(std::string(GstMultimediaDevice::kDefaultSink));
    double cpuStart = 0, cpuEnd = 0, processStart = 0, processEnd = 0;
    Clock::time_point wallStart, wallEnd;
    // The wall clock is read first here and last at the other end, so the CPU readings lie inside
    // the span they are divided by. Both hooks must run on the thread whose time is wanted.
    bench.AtLine("WAITEOS.", [&] {
        wallStart = Clock::now();
        cpuStart = ThreadCpuSeconds();
        processStart = ProcessCpuSeconds();
    });
    bench.AtLine("ECHO.after", [&] {
        cpuEnd = ThreadCpuSeconds();
        processEnd = ProcessCpuSeconds();
        wallEnd = Clock::now();
    });
    // The counter runs on across scripts, so only the difference belongs to this run.
    const int passesBefore = bench.fake.system.realPasses;
    bench.Run("PLAYWAVE.long.wav\r\nWAITEOS.\r\nECHO.after");
    const double wall = Ms(wallEnd - wallStart) / 1000;
    // For example, 0.05 s of CPU in 10 s of waiting is 0.5 %, a ratio of 0.5 against the 1 %
    // target.
    const double percent = 100 * (cpuEnd - cpuStart) / wall;
    const double ratio = percent / kWaitCpuTargetPercent;
    std::printf(
        "%-58s %7.3f %% of a core (%.1f ms CPU in %.2f s, %d passes)  target %.0f %%  ratio "
        "%.3f (limit 1.00) %s\n",
        "GUI thread CPU during a 10 s WAITEOS (autoaudiosink)", percent, (cpuEnd - cpuStart) * 1000,
        wall, bench.fake.system.realPasses - passesBefore, kWaitCpuTargetPercent, ratio,
        ratio <= 1.0 ? "OK" : "OVER");
    // Shown without a target, since it includes decoding and output on other threads.
    std::printf("%-58s %7.3f %% of a core (all threads, GStreamer's included)\n",
                "  for comparison: the whole process", 100 * (processEnd - processStart) / wall);
}

}  // namespace
}  // namespace corvelle

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Made after the QApplication and shared by all three measurements, each of which replaces the
    // sink it plays through.
    corvelle::testing::RealDeviceEngine bench;
    std::printf(
        "sound_bench: median and worst of %d runs; ratio = median / target, <= 1 meets it\n",
        corvelle::kRepeats);
    corvelle::MeasureStart(bench);
    corvelle::MeasureEnd(bench);
    corvelle::MeasureWaitCpu(bench);
    return 0;
}
