#pragma once
#include <chrono>
#include <string>

#include "platform/seam/media_probes.h"

class QScreen;

namespace corvelle {

class GstMultimediaDevice;

// The probes on Qt (files, pictures, programs, fonts), GStreamer (sounds, through the elements
// playing uses) and libcdio (the disc). Make it on the GUI thread; use it from any thread.
class QtMediaProbes : public MediaProbes {
public:
    struct Settings {
        std::string soundfont;   // the one the multimedia device gives the MIDI synthesizer
        std::string cdDevice;    // the device's CD drive or image; empty for the default drive
        double logicalDpi = 96;  // of the screen the picture window covers
        std::chrono::milliseconds soundLimit{5000};
        double devicePixelRatio = 1;  // of that screen: real pixels to a logical one
    };

    explicit QtMediaProbes(Settings settings);

    // On a small pool of threads that live as long as the program, shared by every check.
    void Start(std::function<void()> work) override;
    FileFacts ProbeFile(const std::string& path) override;
    SoundFacts ProbeSound(const std::string& path, SoundKind kind) override;
    PictureFacts ProbePicture(const std::string& path) override;
    ProgramFacts ProbeProgram(const std::string& commandLine, const std::string& folder) override;
    MatchFacts ProbeMatches(const std::string& pattern) override;
    DiscFacts ProbeDisc() override;
    bool FontExists(const std::string& name) override;
    PixelSize ShownPixels(TwipSize size) override;

private:
    Settings settings_;
};

// The settings of probes that look at media as device plays them and as the picture window on
// the screen (the primary one when null) shows them.
QtMediaProbes::Settings MediaProbeSettingsFor(const GstMultimediaDevice& device,
                                              const QScreen* screen);

// The playing time a RIFF wave header names for its sound, and how much of it the file holds,
// in seconds; both 0 when the file is not a wave with a format and a data chunk. pcm: plain
// samples of a common size, which every player plays, so the header tells all.
struct WaveLength {
    double named = 0;
    double held = 0;
    bool pcm = false;
};
WaveLength ReadWaveLength(const std::string& path);

}  // namespace corvelle
