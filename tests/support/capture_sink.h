#pragma once
#include <gst/gst.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvelle::testing {

// What a capturing sink was handed: 16-bit stereo at 44.1 kHz, kept as runs of equal
// left-channel values (a CD image track of constant samples is one run), and when it was played.
class SampleCapture {
public:
    using Clock = std::chrono::steady_clock;
    struct Run {
        std::int16_t value;
        std::int64_t frames;
        bool operator==(const Run&) const = default;
    };

    std::int64_t Frames() const;
    // The largest magnitude of a sample, either channel, and that in dB of full scale.
    int Peak() const;
    double PeakDbfs() const;
    std::vector<Run> Runs() const;
    // Wall-clock time the first sample was played, and the time the last one ended.
    std::optional<Clock::time_point> FirstPlayed() const;
    std::optional<Clock::time_point> LastEnded() const;
    void Clear();

    // Called from the sink's streaming thread.
    void Add(const std::int16_t* samples, std::int64_t count, std::chrono::nanoseconds duration);

private:
    mutable std::mutex mutex_;
    std::int64_t frames_ = 0;
    int peak_ = 0;
    std::vector<Run> runs_;
    std::optional<Clock::time_point> first_, end_;
};

// Watches the sinks a device makes without keeping them alive: whether each still exists, and
// the state it is in.
class SinkWatch {
public:
    SinkWatch() = default;
    SinkWatch(const SinkWatch&) = delete;
    SinkWatch& operator=(const SinkWatch&) = delete;
    ~SinkWatch();

    // Returns sink, now watched.
    GstElement* Watch(GstElement* sink);
    std::size_t Count() const { return sinks_.size(); }
    bool Alive(std::size_t index) const;
    // Its current state; nullopt once it is gone.
    std::optional<GstState> State(std::size_t index) const;

private:
    std::vector<std::unique_ptr<GWeakRef>> sinks_;
};

// capsfilter ! fakesink in one bin: plays in real time (sync) and records every sample into
// capture, which must outlive the element.
GstElement* MakeCaptureSink(SampleCapture* capture);

}  // namespace corvelle::testing
