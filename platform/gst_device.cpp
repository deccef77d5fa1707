#include "platform/gst_device.h"

#include <cdio/cdio.h>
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

void SetUpForPlaying(GstElement* element, const std::string& soundfont) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr) return;
    if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") == 0) {
        g_object_set(element, "soundfont", soundfont.c_str(), nullptr);
    }
}

namespace {

constexpr const char* kWaveAudio = "WaveAudio";
constexpr const char* kSequencer = "Sequencer";
constexpr const char* kCdAudio = "CDAudio";

GstFormat TrackFormat() {
    return gst_format_get_by_nick("track");
}

// Runs in streaming threads: hands what the device acts on to its own bus, drops the rest.
GstBusSyncReply ForwardToDeviceBus(GstBus*, GstMessage* message, gpointer deviceBus) {
    if (GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) {
        gst_bus_post(static_cast<GstBus*>(deviceBus), gst_message_ref(message));
    }
    return GST_BUS_DROP;
}

// Read when the element is made, so that the setting in force at that moment applies.
void OnElementSetup(GstElement*, GstElement* element, gpointer device) {
    SetUpForPlaying(element, static_cast<GstMultimediaDevice*>(device)->Soundfont());
}

void DropMessages(GstBus* bus) {
    while (GstMessage* message = gst_bus_pop(bus)) gst_message_unref(message);
}

}  // namespace

GstMultimediaDevice::GstMultimediaDevice() {
    InitGstreamerOnce();
    deviceBus_ = gst_bus_new();
    GPollFD pollFd{};
    gst_bus_get_pollfd(deviceBus_, &pollFd);
    busNotifier_ = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
    QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, busNotifier_.get(),
                     [this] { OnBusReadable(); });
}

GstMultimediaDevice::~GstMultimediaDevice() {
    Close();
    busNotifier_.reset();
    gst_object_unref(deviceBus_);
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
    Close();
    if (deviceType_ == kWaveAudio || deviceType_ == kSequencer) return OpenFile();
    if (deviceType_ == kCdAudio) return OpenCd();
    return false;
}

bool GstMultimediaDevice::OpenFile() {
    // A pipe without a writer would block the open for ever, a device may have no end.
    if (KindOf(ToQString(fileName_)) != FileKind::Regular) return false;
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
    const auto timeout = static_cast<GstClockTime>(openTimeout_.count()) * GST_MSECOND;
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
        gst_element_get_state(pipeline_, nullptr, nullptr, timeout) != GST_STATE_CHANGE_SUCCESS) {
        Close();
        return false;
    }
    return true;
}

void GstMultimediaDevice::AttachBus() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, ForwardToDeviceBus, deviceBus_, nullptr);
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
    gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio+soft-volume");
    g_signal_connect(playbin, "element-setup", G_CALLBACK(OnElementSetup), this);
    return playbin;
}

GstElement* GstMultimediaDevice::MakeCdPipeline() {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("cdiocddasrc", nullptr);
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
    gst_util_set_object_arg(G_OBJECT(source), "mode", "continuous");
    return pipeline;
}

bool GstMultimediaDevice::Play() {
    if (pipeline_ == nullptr || broken_) return false;
    if (seekPending_ && !SeekToTrack(track_)) return false;
    seekPending_ = false;
    playing_ = true;
    if (atEnd_) {
        // Played to its end already: from there "play" completes at once.
        gst_bus_post(deviceBus_, gst_message_new_eos(GST_OBJECT(pipeline_)));
        return true;
    }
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
bool GstMultimediaDevice::SeekToTrack(int index) {
    const std::optional<std::int64_t> start = TrackStart(index);
    return start &&
           gst_element_seek_simple(
               pipeline_, GST_FORMAT_TIME,
               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), *start);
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
    DropMessages(deviceBus_);
    kind_ = Kind::kNone;
    playing_ = atEnd_ = broken_ = seekPending_ = false;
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
        return wasPlaying ? notify::kSuccessful : 0;
    }
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        broken_ = true;
        playing_ = false;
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
