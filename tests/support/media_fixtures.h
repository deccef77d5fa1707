#pragma once
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvelle::testing {

// Generated sound files of known length in a temporary folder that lives as long as the object.
// Paths are returned as the engine takes them (plain ASCII under the temporary folder).
class MediaFixtures {
public:
    static constexpr int kWavRate = 44100;
    static constexpr int kCdRate = 44100;
    static constexpr int kSectorBytes = 2352;
    static constexpr int kSectorsPerSecond = 75;

    MediaFixtures();
    bool IsValid() const { return dir_.isValid(); }
    std::string Folder() const;

    // 16-bit mono PCM sine of the given length and pitch, its peak a fraction of full scale.
    std::string Wav(const std::string& name, double seconds, double hertz = 440.0,
                    double amplitude = 0.5);
    // 16-bit mono PCM whose every sample holds value: what it played can be told apart from
    // another sound by the capture's runs.
    std::string LevelWav(const std::string& name, double seconds, std::int16_t value);
    // A one-track MIDI file holding one note of the given length (120 beats a minute).
    std::string Midi(const std::string& name, double seconds);
    // A one-track MIDI file playing the notes one after another on General MIDI's default
    // instrument, the piano, each for noteSeconds at the given velocity.
    std::string MidiTune(const std::string& name, const std::vector<int>& notes, double noteSeconds,
                         int velocity);
    // A CUE/BIN disc image: one audio track per entry of trackSectors (sectors of 1/75 s). Every
    // sample of track n (1-based), both channels, holds TrackValue(n). Returns the CUE path.
    std::string CdImage(const std::string& name, const std::vector<int>& trackSectors);
    // Any file, for the cases that must not play.
    std::string Text(const std::string& name, const std::string& contents);

    static std::int16_t TrackValue(int track) { return static_cast<std::int16_t>(1000 * track); }
    // Stereo frames in a number of CD sectors.
    static std::int64_t SectorFrames(std::int64_t sectors) { return sectors * kSectorBytes / 4; }

private:
    std::string PathOf(const std::string& name) const;
    std::string WavOf(const std::string& name, double seconds,
                      const std::function<std::int16_t(std::uint32_t frame)>& sample);
    QTemporaryDir dir_;
};

}  // namespace corvelle::testing
