#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

typedef struct _GstElement GstElement;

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
    int Peak() const;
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

// capsfilter ! fakesink in one bin: plays in real time (sync) and records every sample into
// capture, which must outlive the element.
GstElement* MakeCaptureSink(SampleCapture* capture);

}  // namespace corvelle::testing
