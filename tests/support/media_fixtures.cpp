/*
 * Builds small WAV, MIDI and CD image files byte by byte, so that tests know their exact length
 * and content. Each public maker assembles the whole file in a string, using the helpers for byte
 * order, then writes it to the temporary folder and returns its path. Reusing a name overwrites
 * the earlier file. WAV and CD samples are stored low byte first, MIDI numbers high byte first.
 */
#include "tests/support/media_fixtures.h"

#include <QFile>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace corvelle::testing {

namespace {

// Low byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// High byte first: 480 (0x01E0) in 2 bytes becomes 01 E0.
void PutBe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// MIDI's variable-length quantity: seven bits a byte, high bit set on all but the last.
void PutVarLength(std::string& out, std::uint32_t value) {
    // Built from the last byte backwards: 960 leaves 0x40, then 7 goes in front with its high bit
    // set, giving 87 40. Zero still yields one byte.
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    out += bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    // Opening truncates an old file; a short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write fixture " + path);
    }
}

// mm:ss:ff with 75 frames a second.
std::string CueTime(int sector) {
    char text[16];
    // Sector 4510 gives 01:00:10: one minute is 4500 sectors, and 10 frames are left over.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", sector / (75 * 60), sector / 75 % 60,
                  sector % 75);
    return text;
}

}  // namespace

// Does not throw when the temporary folder cannot be made; callers ask IsValid().
MediaFixtures::MediaFixtures() = default;

std::string MediaFixtures::Folder() const {
    return dir_.path().toStdString();
}

std::string MediaFixtures::PathOf(const std::string& name) const {
    return Folder() + "/" + name;
}

std::string MediaFixtures::Wav(const std::string& name, double seconds, double hertz,
                               double amplitude) {
    return WavOf(name, seconds, [hertz, amplitude](std::uint32_t i) {
        // amplitude must stay within -1 to 1, or the product no longer fits 16 bits. At 0.5 the
        // peak is 16383.
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * i / kWavRate);
        return static_cast<std::int16_t>(value * 32767);
    });
}

std::string MediaFixtures::LevelWav(const std::string& name, double seconds, std::int16_t value) {
    return WavOf(name, seconds, [value](std::uint32_t) { return value; });
}

std::string MediaFixtures::WavOf(const std::string& name, double seconds,
                                 const std::function<std::int16_t(std::uint32_t frame)>& sample) {
    // Half a second gives 22050 frames and so 44100 data bytes.
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * kWavRate));
    const std::uint32_t dataBytes = frames * 2;
    std::string out = "RIFF";
    // Counts all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
    // chunk's header, then the samples.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kWavRate, 4);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
    // mono.
    PutLe(out, kWavRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        PutLe(out, static_cast<std::uint16_t>(sample(i)), 2);
    }
    const std::string path = PathOf(name);
    WriteFile(path, out);
    return path;
}

std::string MediaFixtures::Midi(const std::string& name, double seconds) {
    return MidiTune(name, {0x45}, seconds, 100);  // A4
}

// Notes and velocity must lie in 0 to 127, since MIDI data bytes leave the high bit clear. A
// velocity of 0 would count as note off.
std::string MediaFixtures::MidiTune(const std::string& name, const std::vector<int>& notes,
                                    double noteSeconds, int velocity) {
    constexpr int kTicksPerQuarter = 480;
    constexpr int kTicksPerSecond = kTicksPerQuarter * 2;  // 120 beats a minute
    std::string track;
    PutVarLength(track, 0);
    track += "\xFF\x51\x03";  // tempo: 500000 microseconds a quarter note
    PutBe(track, 500000, 3);
    for (const int note : notes) {
        // No delay, so each note starts on the tick where the one before it ended.
        PutVarLength(track, 0);
        track += {'\x90', static_cast<char>(note), static_cast<char>(velocity)};  // note on
        // The delay before note off is the note's length: 0.25 s is 240 ticks, stored as 81 70.
        PutVarLength(track, static_cast<std::uint32_t>(std::lround(noteSeconds * kTicksPerSecond)));
        track += {'\x80', static_cast<char>(note), '\0'};  // note off
    }
    PutVarLength(track, 0);
    // The explicit length keeps the final zero byte, at which a plain literal would end.
    track += std::string("\xFF\x2F\x00", 3);  // end of track

    std::string out = "MThd";
    PutBe(out, 6, 4);
    PutBe(out, 0, 2);  // format 0
    PutBe(out, 1, 2);  // one track
    PutBe(out, kTicksPerQuarter, 2);
    out += "MTrk";
    // The track's length stands ahead of its data, which is why the track is built first.
    PutBe(out, static_cast<std::uint32_t>(track.size()), 4);
    out += track;
    const std::string path = PathOf(name);
    WriteFile(path, out);
    return path;
}

std::string MediaFixtures::CdImage(const std::string& name, const std::vector<int>& trackSectors) {
    const std::string binName = name + ".bin";
    // The sheet names the BIN file without a folder, so the two must stay side by side.
    std::string cue = "FILE \"" + binName + "\" BINARY\r\n";
    std::string bin;
    int sector = 0;
    for (std::size_t t = 0; t < trackSectors.size(); ++t) {
        const int track = static_cast<int>(t) + 1;
        char header[64];
        std::snprintf(header, sizeof header, "  TRACK %02d AUDIO\r\n    INDEX 01 ", track);
        // sector is the running start of the track: for {150, 75}, track 1 starts at 00:00:00 and
        // track 2 at 00:02:00.
        cue += header + CueTime(sector) + "\r\n";
        // Values stay distinct and positive up to track 32, which holds 32000; 33000 no longer
        // fits a signed sample.
        const auto value = static_cast<std::uint16_t>(TrackValue(track));
        // One sector is 588 frames of two 16-bit samples, 2352 bytes.
        for (std::int64_t f = 0; f < SectorFrames(trackSectors[t]); ++f) {
            PutLe(bin, value, 2);
            PutLe(bin, value, 2);
        }
        sector += trackSectors[t];
    }
    WriteFile(PathOf(binName), bin);
    const std::string cuePath = PathOf(name + ".cue");
    WriteFile(cuePath, cue);
    return cuePath;
}

std::string MediaFixtures::Text(const std::string& name, const std::string& contents) {
    const std::string path = PathOf(name);
    WriteFile(path, contents);
    return path;
}

}  // namespace corvelle::testing
