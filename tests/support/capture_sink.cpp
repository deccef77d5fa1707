/*
 * Builds a GStreamer sink that plays in real time and records what it is handed. The fakesink in
 * MakeCaptureSink's bin calls OnHandoff per buffer, which passes the mapped samples to
 * SampleCapture::Add. Add and the readers share mutex_, and the readers return copies, so a test
 * can poll while the streaming thread adds. SinkWatch is independent of this and holds only weak
 * references.
 */
#include "tests/support/capture_sink.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvelle::testing {

namespace {

constexpr const char* kCaptureCaps =
    "audio/x-raw,format=S16LE,rate=44100,channels=2,layout=interleaved";

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer capture) {
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const GstClockTime duration = GST_BUFFER_DURATION(buffer);
    // map.size is in bytes: 4096 bytes make 2048 samples, or 1024 frames. Without a valid duration
    // the buffer counts as 0 ns long.
    static_cast<SampleCapture*>(capture)->Add(
        reinterpret_cast<const std::int16_t*>(map.data), static_cast<std::int64_t>(map.size / 2),
        std::chrono::nanoseconds(GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0));
    gst_buffer_unmap(buffer, &map);
}

}  // namespace

void SampleCapture::Add(const std::int16_t* samples, std::int64_t count,
                        std::chrono::nanoseconds duration) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (!first_) first_ = now;
    end_ = now + duration;
    // Steps by stereo pairs, dropping a leftover single sample. {5, 5, 5, -9} gives one run of
    // value 5 with two frames, and a peak of 9.
    for (std::int64_t i = 0; i + 1 < count; i += 2) {
        const std::int16_t left = samples[i];
        peak_ = std::max(
            {peak_, std::abs(static_cast<int>(left)), std::abs(static_cast<int>(samples[i + 1]))});
        if (runs_.empty() || runs_.back().value != left) runs_.push_back({left, 0});
        ++runs_.back().frames;
        ++frames_;
    }
}

std::int64_t SampleCapture::Frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

int SampleCapture::Peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

double SampleCapture::PeakDbfs() const {
    // The floor of 1 keeps zero out of log10: silence reads about -90.3 dB, a peak of 16384 about
    // -6.0. Peak takes the lock, so none is held here.
    return 20.0 * std::log10(std::max(Peak(), 1) / 32768.0);
}

std::vector<SampleCapture::Run> SampleCapture::Runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

std::optional<SampleCapture::Clock::time_point> SampleCapture::FirstPlayed() const {
    std::lock_guard lock(mutex_);
    return first_;
}

std::optional<SampleCapture::Clock::time_point> SampleCapture::LastEnded() const {
    std::lock_guard lock(mutex_);
    return end_;
}

void SampleCapture::Clear() {
    std::lock_guard lock(mutex_);
    frames_ = 0;
    peak_ = 0;
    runs_.clear();
    first_.reset();
    end_.reset();
}

SinkWatch::~SinkWatch() {
    for (const std::unique_ptr<GWeakRef>& sink : sinks_) g_weak_ref_clear(sink.get());
}

GstElement* SinkWatch::Watch(GstElement* sink) {
    // GObject keeps the address of each GWeakRef, so each has its own heap block that stays put
    // when the vector grows.
    sinks_.push_back(std::make_unique<GWeakRef>());
    g_weak_ref_init(sinks_.back().get(), sink);
    return sink;
}

bool SinkWatch::Alive(std::size_t index) const {
    return State(index).has_value();
}

std::optional<GstState> SinkWatch::State(std::size_t index) const {
    // A strong reference, or null once the element is gone; it must be dropped after the query.
    auto* sink = static_cast<GstElement*>(g_weak_ref_get(sinks_.at(index).get()));
    if (sink == nullptr) return std::nullopt;
    GstState state = GST_STATE_VOID_PENDING;
    gst_element_get_state(sink, &state, nullptr, 0);
    gst_object_unref(sink);
    return state;
}

GstElement* MakeCaptureSink(SampleCapture* capture) {
    GstElement* bin = gst_bin_new(nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    GstCaps* caps = gst_caps_from_string(kCaptureCaps);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // sync holds buffers until their clock time, which makes Add's times playing times;
    // signal-handoffs enables the signal OnHandoff needs.
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(OnHandoff), capture);
    gst_bin_add_many(GST_BIN(bin), filter, sink, nullptr);
    gst_element_link(filter, sink);
    GstPad* pad = gst_element_get_static_pad(filter, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    return bin;
}

}  // namespace corvelle::testing
