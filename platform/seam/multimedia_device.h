#pragma once
#include <functional>
#include <string>

namespace corvelle {

// Completion notification codes.
namespace notify {
constexpr int kSuccessful = 1;
constexpr int kSuperseded = 2;
constexpr int kAborted = 4;
constexpr int kFailure = 8;
}  // namespace notify

// The one program-wide multimedia device, driven by properties and string commands:
// "open", "play", "next", "stop", "close". Device types: "WaveAudio", "Sequencer", "CDAudio".
class MultimediaDevice {
public:
    virtual ~MultimediaDevice() = default;
    virtual void SetDeviceType(const std::string& type) = 0;
    virtual void SetFileName(const std::string& path) = 0;
    // Carries out a command. Returns false when the device could not do it (nothing open, a
    // file that cannot be opened or decoded); "stop" and "close" always succeed.
    virtual bool Command(const std::string& command) = 0;
    // Tracks on the open CD; 0 without a disc, a drive, or an open CD device.
    virtual int Tracks() = 0;
    // Called, as a window event on the GUI thread, when a command has completed: code 1 after
    // "play" when the sound has played to its end, 8 when playing failed on the way.
    virtual void SetNotify(std::function<void(int code)> handler) = 0;
};

}  // namespace corvelle
