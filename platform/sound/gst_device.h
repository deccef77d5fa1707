#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/seam/multimedia_device.h"
#include "platform/sound_module.h"

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;
class QSocketNotifier;

namespace corvelle {

// GStreamer is set up once for the whole program; any thread may ask first.
void InitGstreamerOnce();
// Tracks on the disc in the drive or image (empty: the default drive); 0 when there is none.
int CountCdTracks(const std::string& device);
// The synthesiser loads a soundfont with OpenMP, and every thread that loads one would keep a
// team of a thread a core for as long as it lives; GStreamer's and Qt's pools keep their threads.
// Called on a thread, this makes OpenMP run that thread's parallel work on the thread itself.
void KeepOpenMpOnThisThread();
// The MIDI synthesiser's master gain. Its own default is ten times softer and leaves MIDI about
// 26 dB below a wave file; at this gain a piano tune at full velocity peaks 2 to 4 dB below full
// scale, and chords may clip.
constexpr double kSynthesiserGain = 2.5;
// Sets up an element of a playing pipeline as it is made: the MIDI synthesizer gets the soundfont
// and its gain.
void SetUpForPlaying(GstElement* element, const std::string& soundfont);

// The multimedia device on GStreamer. Wave and MIDI files play through playbin (MIDI through
// fluiddec with an explicit soundfont), the CD through cdiocddasrc in continuous mode, so that a
// play started at track k runs on to the end of the disc.
//
// A pipeline that has played to its end or broken goes back to READY, which gives up the audio
// output (a sound server's stream would otherwise run on, silent, until the close); the device
// stays open as its callers see it.
//
// Completion reaches the GUI thread through one device-wide bus: every pipeline's bus hands its
// end-of-stream and error messages over to it, and a socket notifier on its fd drains it. That
// works inside nested waits, and a closed pipeline's late messages are dropped with it.
// GStreamer starts, and reads its plugin registry, at the first "open": a program that plays
// nothing does not wait for it. Create it after the QApplication, on the GUI thread.
class GstMultimediaDevice : public MultimediaDevice {
public:
    static constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    static constexpr const char* kDefaultSink = "autoaudiosink";
    // Makes a fresh audio sink for each pipeline; the pipeline takes ownership.
    using SinkMaker = std::function<GstElement*()>;

    GstMultimediaDevice();
    ~GstMultimediaDevice() override;
    GstMultimediaDevice(const GstMultimediaDevice&) = delete;
    GstMultimediaDevice& operator=(const GstMultimediaDevice&) = delete;

    void SetDeviceType(const std::string& type) override;
    void SetFileName(const std::string& path) override;
    bool Command(const std::string& command) override;
    int Tracks() override;
    void SetNotify(std::function<void(int code)> handler) override;

    void SetSoundfont(std::string path) { soundfont_ = std::move(path); }
    const std::string& Soundfont() const { return soundfont_; }
    // A CD drive or a CUE/BIN image; empty for the system's default drive.
    void SetCdDevice(std::string path) { cdDevice_ = std::move(path); }
    const std::string& CdDevice() const { return cdDevice_; }
    // The sink of the next "open": an element factory name, or a maker for tests that capture.
    void SetAudioSink(const std::string& factoryName);
    void SetAudioSink(SinkMaker maker);
    // How long "open" waits for the file or disc to be ready to play.
    void SetOpenTimeout(std::chrono::milliseconds timeout) { openTimeout_ = timeout; }

private:
    enum class Kind { kNone, kFile, kCd };

    // Sets GStreamer up and makes the device bus, once.
    void StartGstreamer();
    bool Open();
    bool OpenFile();
    bool OpenCd();
    bool Preroll();
    // Brings the pipeline to PAUSED and waits, up to the open timeout, until it is there.
    bool Pause();
    // Gives up the audio output of a pipeline that has ended, and takes it again for a play.
    void Release();
    bool Reacquire();
    bool Play();
    bool Next();
    void Stop();
    void Close();
    void KeepSoundfontLoaded(bool keep);
    GstElement* MakeSink();
    GstElement* MakeFilePipeline();
    GstElement* MakeCdPipeline();
    bool SeekToTrack(int index);
    // Start of a 0-based track in stream time (nanoseconds).
    std::optional<std::int64_t> TrackStart(int index) const;
    int CurrentTrack() const;
    void AttachBus();
    void OnBusReadable();
    // The notification code a message from the device bus stands for; 0 for none.
    int Classify(GstMessage* message);
    bool FromCurrentPipeline(GstMessage* message) const;

    std::string deviceType_;
    std::string fileName_;
    std::string soundfont_ = kDefaultSoundfont;
    std::string cdDevice_;
    std::string sinkFactory_ = kDefaultSink;
    SinkMaker sinkMaker_;
    std::chrono::milliseconds openTimeout_ = kDeviceOpenTimeout;
    std::function<void(int)> notify_;

    GstBus* deviceBus_ = nullptr;
    std::unique_ptr<QSocketNotifier> busNotifier_;
    GstElement* pipeline_ = nullptr;
    GstElement* soundfontKeeper_ = nullptr;  // a synthesiser holding the soundfont loaded
    std::string keptSoundfont_;
    Kind kind_ = Kind::kNone;
    bool playing_ = false;
    bool atEnd_ = false;
    bool broken_ = false;    // an error arrived while open: the pipeline cannot play
    bool released_ = false;  // the pipeline is in READY after an end or an error
    int tracks_ = 0;
    int track_ = 0;  // 0-based track the CD stands at
    bool seekPending_ = false;
};

}  // namespace corvelle
