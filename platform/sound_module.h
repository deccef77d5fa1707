#pragma once
#include <chrono>

class QScreen;

namespace corvelle {

class MediaProbes;
class MultimediaDevice;

// The sound device and the probes that look at media as it plays them are all that links
// GStreamer, its base libraries and libcdio, whose load cost every start of the program about a
// twentieth of its time to the main window. So they live in a module of their own, loaded at the
// first sound command or media check. Its entries make the device, and the probes that look at
// media as that device (one the module made) plays them and as the picture window on the screen
// (the primary one when null) shows them. The caller owns what they make, and keeps the module
// loaded while it lives. The device waits up to openTimeout for a sound or disc to be ready to
// play.
using MakeDeviceEntry = MultimediaDevice* (*)(std::chrono::milliseconds openTimeout);
using MakeMediaProbesEntry = MediaProbes* (*)(MultimediaDevice& device, const QScreen* screen);
inline constexpr const char* kMakeDeviceEntry = "corvelle_make_device";
inline constexpr const char* kMakeMediaProbesEntry = "corvelle_make_media_probes";
inline constexpr std::chrono::milliseconds kDeviceOpenTimeout{5000};
// The module is libcorvelle-sound.so.
inline constexpr const char* kSoundModuleName = "sound";

}  // namespace corvelle
