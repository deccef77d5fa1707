#include "platform/sound/gst_device.h"

#include <cdio/cdio.h>
#include <dlfcn.h>
#include <gst/gst.h>

#include <QFile>
#include <QSocketNotifier>
#include <optional>
#include <vector>

#include "platform/file_kind.h"
#include "platform/text_codec.h"

namespace corvelle {

void InitGstreamerOnce() {
    static const bool initialised = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)initialised;
}

int CountCdTracks(const std::string& device) {
    CdIo_t* cdio = cdio_open(device.empty() ? nullptr : device.c_str(), DRIVER_UNKNOWN);
    if (cdio == nullptr) return 0;
    const track_t tracks = cdio_get_num_tracks(cdio);
    cdio_destroy(cdio);
    return tracks == CDIO_INVALID_TRACK ? 0 : tracks;
}

void KeepOpenMpOnThisThread() {
    using SetNumThreads = void (*)(int);
    static const SetNumThreads setNumThreads = []() -> SetNumThreads {
        void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (runtime == nullptr) return nullptr;
        return reinterpret_cast<SetNumThreads>(dlsym(runtime, "omp_set_num_threads"));
    }();
    if (setNumThreads != nullptr) setNumThreads(1);
}

void SetUpForPlaying(GstElement* element, const std::string& soundfont) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr) return;
    if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") == 0) {
        g_object_set(element, "soundfont", soundfont.c_str(), "synth-gain", kSynthesiserGain,
                     nullptr);
    }
}

namespace {

constexpr const char* kWaveAudio = "WaveAudio";
constexpr const char* kSequencer = "Sequencer";
constexpr const char* kCdAudio = "CDAudio";
constexpr const char* kDiscSource = "disc";

GstFormat TrackFormat() {
    return gst_format_get_by_nick("track");
}

// Runs in streaming threads: hands what the device acts on to its own bus, drops the rest. A
// sync handler that drops a message owns it; kept, it would keep its source, and with it the
// whole pipeline, alive.
GstBusSyncReply ForwardToDeviceBus(GstBus*, GstMessage* message, gpointer deviceBus) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STREAM_STATUS) {
        GstStreamStatusType type = GST_STREAM_STATUS_TYPE_CREATE;
        gst_message_parse_stream_status(message, &type, nullptr);
        if (type == GST_STREAM_STATUS_TYPE_ENTER) KeepOpenMpOnThisThread();  // the new thread
    }
    if (GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) {
        gst_bus_post(static_cast<GstBus*>(deviceBus), message);
    } else {
        gst_message_unref(message);
    }
    return GST_BUS_DROP;
}

// Read when the element is made, so that the setting in force at that moment applies.
void OnElementSetup(GstElement*, GstElement* element, gpointer device) {
    SetUpForPlaying(element, static_cast<GstMultimediaDevice*>(device)->Soundfont());
}

// Started in continuous mode, the disc source makes its table-of-contents event twice and leaks
// the first. So it starts in normal mode and turns continuous as its stream starts, before it
// reads the first sector.
GstPadProbeReturn TurnContinuousAtStreamStart(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_STREAM_START) {
        GstObject* source = gst_pad_get_parent(pad);
        gst_util_set_object_arg(G_OBJECT(source), "mode", "continuous");
        gst_object_unref(source);
    }
    return GST_PAD_PROBE_OK;
}

void DropMessages(GstBus* bus) {
    while (GstMessage* message = gst_bus_pop(bus)) gst_message_unref(message);
}

}  // namespace

GstMultimediaDevice::GstMultimediaDevice() = default;

GstMultimediaDevice::~GstMultimediaDevice() {
    if (deviceBus_ == nullptr) return;
    Close();
    KeepSoundfontLoaded(false);
    busNotifier_.reset();
    gst_object_unref(deviceBus_);
}

void GstMultimediaDevice::StartGstreamer() {
    if (deviceBus_ != nullptr) return;
    InitGstreamerOnce();
    deviceBus_ = gst_bus_new();
    GPollFD pollFd{};
    gst_bus_get_pollfd(deviceBus_, &pollFd);
    busNotifier_ = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
    QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, busNotifier_.get(),
                     [this] { OnBusReadable(); });
}

void GstMultimediaDevice::SetDeviceType(const std::string& type) {
    deviceType_ = type;
}

void GstMultimediaDevice::SetFileName(const std::string& path) {
    fileName_ = path;
}

void GstMultimediaDevice::SetNotify(std::function<void(int)> handler) {
    notify_ = std::move(handler);
}

void GstMultimediaDevice::SetAudioSink(const std::string& factoryName) {
    sinkFactory_ = factoryName;
    sinkMaker_ = nullptr;
}

void GstMultimediaDevice::SetAudioSink(SinkMaker maker) {
    sinkMaker_ = std::move(maker);
}

bool GstMultimediaDevice::Command(const std::string& command) {
    if (command == "open") return Open();
    if (command == "play") return Play();
    if (command == "next") return Next();
    if (command == "stop") {
        Stop();
        return true;
    }
    if (command == "close") {
        Close();
        return true;
    }
    return false;
}

int GstMultimediaDevice::Tracks() {
    return kind_ == Kind::kCd ? tracks_ : 0;
}

bool GstMultimediaDevice::Open() {
    StartGstreamer();
    Close();
    if (deviceType_ == kWaveAudio || deviceType_ == kSequencer) return OpenFile();
    if (deviceType_ == kCdAudio) return OpenCd();
    return false;
}

bool GstMultimediaDevice::OpenFile() {
    // A pipe without a writer would block the open for ever, a device may have no end.
    if (KindOf(ToQString(fileName_)) != FileKind::Regular) return false;
    if (deviceType_ == kSequencer) KeepSoundfontLoaded(true);
    pipeline_ = MakeFilePipeline();
    if (pipeline_ == nullptr) return false;
    kind_ = Kind::kFile;
    if (!Preroll()) return false;
    // A file without an audio stream (a picture, a video) prerolls but has nothing to play.
    gint audioStreams = 0;
    g_object_get(pipeline_, "n-audio", &audioStreams, nullptr);
    if (audioStreams > 0) return true;
    Close();
    return false;
}

// The synthesiser shares the sample data of a soundfont among all its instances that have it
// loaded. One kept loaded spares every MIDI file the load of several megabytes, and the memory
// the load would leave behind in whichever streaming thread's arena did it.
void GstMultimediaDevice::KeepSoundfontLoaded(bool keep) {
    if (soundfontKeeper_ != nullptr && (!keep || keptSoundfont_ != soundfont_)) {
        gst_element_set_state(soundfontKeeper_, GST_STATE_NULL);
        gst_object_unref(soundfontKeeper_);
        soundfontKeeper_ = nullptr;
    }
    if (!keep || soundfontKeeper_ != nullptr) return;
    GstElement* synthesiser = gst_element_factory_make("fluiddec", nullptr);
    if (synthesiser == nullptr) return;
    KeepOpenMpOnThisThread();
    SetUpForPlaying(synthesiser, soundfont_);
    soundfontKeeper_ = GST_ELEMENT(gst_object_ref_sink(synthesiser));
    keptSoundfont_ = soundfont_;
    gst_element_set_state(soundfontKeeper_, GST_STATE_READY);
}

bool GstMultimediaDevice::OpenCd() {
    // Made first: loading the source's plugin routes libcdio's messages to the debug log.
    pipeline_ = MakeCdPipeline();
    if (pipeline_ == nullptr) return false;
    kind_ = Kind::kCd;
    tracks_ = CountCdTracks(cdDevice_);
    if (tracks_ == 0) {
        Close();
        return false;
    }
    return Preroll();
}

// Brings the new pipeline to PAUSED, so that a file that cannot be read or decoded fails here
// and not later while the script believes it plays.
bool GstMultimediaDevice::Preroll() {
    AttachBus();
    if (!Pause()) {
        Close();
        return false;
    }
    return true;
}

bool GstMultimediaDevice::Pause() {
    const auto timeout = static_cast<GstClockTime>(openTimeout_.count()) * GST_MSECOND;
    return gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
           gst_element_get_state(pipeline_, nullptr, nullptr, timeout) == GST_STATE_CHANGE_SUCCESS;
}

void GstMultimediaDevice::Release() {
    gst_element_set_state(pipeline_, GST_STATE_READY);
    released_ = true;
}

// READY forgot the position: a disc starts again from its first track, and the pending seek
// takes it to the one asked for.
bool GstMultimediaDevice::Reacquire() {
    if (kind_ == Kind::kCd) {
        GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline_), kDiscSource);
        gst_util_set_object_arg(G_OBJECT(source), "mode", "normal");
        gst_object_unref(source);
    }
    if (!Pause()) return false;
    released_ = false;
    if (kind_ == Kind::kCd) seekPending_ = true;
    return true;
}

void GstMultimediaDevice::AttachBus() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, ForwardToDeviceBus, gst_object_ref(deviceBus_), gst_object_unref);
    gst_object_unref(bus);
}

GstElement* GstMultimediaDevice::MakeSink() {
    if (sinkMaker_) return sinkMaker_();
    return gst_element_factory_make(sinkFactory_.c_str(), nullptr);
}

GstElement* GstMultimediaDevice::MakeFilePipeline() {
    const QByteArray localName = QFile::encodeName(ToQString(fileName_));
    if (localName.isEmpty()) return nullptr;
    gchar* uri = gst_filename_to_uri(localName.constData(), nullptr);
    if (uri == nullptr) return nullptr;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = MakeSink();
    if (playbin == nullptr || sink == nullptr) {
        g_free(uri);
        if (playbin != nullptr) gst_object_unref(playbin);
        if (sink != nullptr) gst_object_unref(gst_object_ref_sink(sink));
        return nullptr;
    }
    g_object_set(playbin, "uri", uri, "audio-sink", sink, nullptr);
    g_free(uri);
    // No volume element: the device never changes the volume, and playbin's soft volume stays
    // alive after its pipeline is gone.
    gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio");
    g_signal_connect(playbin, "element-setup", G_CALLBACK(OnElementSetup), this);
    return playbin;
}

GstElement* GstMultimediaDevice::MakeCdPipeline() {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("cdiocddasrc", kDiscSource);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = MakeSink();
    for (GstElement* element : {source, convert, resample, sink}) {
        if (element != nullptr) gst_bin_add(GST_BIN(pipeline), element);
    }
    if (source == nullptr || convert == nullptr || resample == nullptr || sink == nullptr ||
        !gst_element_link_many(source, convert, resample, sink, nullptr)) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    if (!cdDevice_.empty()) g_object_set(source, "device", cdDevice_.c_str(), nullptr);
    // Continuous: a play from track k goes on to the end of the disc, not the end of track k.
    GstPad* pad = gst_element_get_static_pad(source, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, TurnContinuousAtStreamStart,
                      nullptr, nullptr);
    gst_object_unref(pad);
    return pipeline;
}

bool GstMultimediaDevice::Play() {
    if (pipeline_ == nullptr || broken_) return false;
    if (atEnd_) {
        // Played to its end already: from there "play" completes at once.
        playing_ = true;
        gst_bus_post(deviceBus_, gst_message_new_eos(GST_OBJECT(pipeline_)));
        return true;
    }
    if (released_ && !Reacquire()) return false;
    if (seekPending_ && !SeekToTrack(track_)) return false;
    seekPending_ = false;
    playing_ = true;
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        playing_ = false;
        return false;
    }
    return true;
}

bool GstMultimediaDevice::Next() {
    if (kind_ != Kind::kCd) return false;
    // Once playing, the disc moves on from track to track by itself.
    if (playing_) track_ = CurrentTrack();
    if (track_ + 1 >= tracks_) return false;
    ++track_;
    atEnd_ = false;
    if (playing_) return SeekToTrack(track_);
    seekPending_ = true;
    return true;
}

std::optional<std::int64_t> GstMultimediaDevice::TrackStart(int index) const {
    gint64 time = 0;
    if (!gst_element_query_convert(pipeline_, TrackFormat(), index, GST_FORMAT_TIME, &time)) {
        return std::nullopt;
    }
    return time;
}

int GstMultimediaDevice::CurrentTrack() const {
    gint64 position = 0;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) return track_;
    int track = 0;
    for (int index = 1; index < tracks_; ++index) {
        const std::optional<std::int64_t> start = TrackStart(index);
        if (!start || *start > position) break;
        track = index;
    }
    return track;
}

// A seek in the track format would restart a continuous disc at its beginning; a seek to the
// track's start time keeps the rest of the disc after it.
//
// The disc source of GStreamer 1.22 takes a reference to every time seek it handles and never
// drops it. The seek is handled before the call returns, so a reference beyond the device's own
// is that one, and is given back here.
bool GstMultimediaDevice::SeekToTrack(int index) {
    const std::optional<std::int64_t> start = TrackStart(index);
    if (!start) return false;
    GstEvent* seek =
        gst_event_new_seek(1.0, GST_FORMAT_TIME,
                           static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                           GST_SEEK_TYPE_SET, *start, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    gst_event_ref(seek);
    const bool done = gst_element_send_event(pipeline_, seek);
    if (GST_MINI_OBJECT_REFCOUNT_VALUE(seek) == 2) gst_event_unref(seek);
    gst_event_unref(seek);
    return done;
}

void GstMultimediaDevice::Stop() {
    if (pipeline_ == nullptr || !playing_) return;
    playing_ = false;
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
}

void GstMultimediaDevice::Close() {
    if (pipeline_ != nullptr) {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
        pipeline_ = nullptr;
    }
    // Whatever the closed pipeline still reported is no news any more.
    if (deviceBus_ != nullptr) DropMessages(deviceBus_);
    kind_ = Kind::kNone;
    playing_ = atEnd_ = broken_ = seekPending_ = released_ = false;
    tracks_ = track_ = 0;
}

void GstMultimediaDevice::OnBusReadable() {
    std::vector<int> codes;
    while (GstMessage* message = gst_bus_pop(deviceBus_)) {
        if (const int code = Classify(message); code != 0) codes.push_back(code);
        gst_message_unref(message);
    }
    // Delivered after draining: a handler may close the device or start another sound.
    for (const int code : codes) {
        if (notify_) notify_(code);
    }
}

int GstMultimediaDevice::Classify(GstMessage* message) {
    if (!FromCurrentPipeline(message)) return 0;
    const bool wasPlaying = playing_;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        atEnd_ = true;
        playing_ = false;
        if (!released_) Release();
        return wasPlaying ? notify::kSuccessful : 0;
    }
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        broken_ = true;
        playing_ = false;
        if (!released_) Release();
        return wasPlaying ? notify::kFailure : 0;
    }
    return 0;
}

bool GstMultimediaDevice::FromCurrentPipeline(GstMessage* message) const {
    GstObject* source = GST_MESSAGE_SRC(message);
    return pipeline_ != nullptr && source != nullptr &&
           (source == GST_OBJECT(pipeline_) ||
            gst_object_has_as_ancestor(source, GST_OBJECT(pipeline_)));
}

}  // namespace corvelle
