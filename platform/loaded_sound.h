#pragma once
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/program_module.h"
#include "platform/seam/media_probes.h"
#include "platform/seam/multimedia_device.h"
#include "platform/sound_module.h"

class QScreen;

namespace corvelle {

// The program's multimedia device and media probes, from the sound module
// (platform/sound_module.h), which is loaded from the first of moduleFolders that holds it at the
// first command that needs the device (a "stop" or "close" of a device never opened does not)
// or the first media check. Without the module the device opens nothing. An "open" waits up to
// openTimeout for the sound or disc to be ready to play.
class LoadedSound : public MultimediaDevice {
public:
    explicit LoadedSound(QStringList moduleFolders,
                         std::chrono::milliseconds openTimeout = kDeviceOpenTimeout);
    ~LoadedSound() override;
    LoadedSound(const LoadedSound&) = delete;
    LoadedSound& operator=(const LoadedSound&) = delete;

    void SetDeviceType(const std::string& type) override;
    void SetFileName(const std::string& path) override;
    bool Command(const std::string& command) override;
    int Tracks() override;
    void SetNotify(std::function<void(int code)> handler) override;

    // Probes that look at media as this device plays them, for the picture window on screen (the
    // primary one when null). Ends the program when the module cannot be loaded.
    std::shared_ptr<MediaProbes> MakeMediaProbes(const QScreen* screen);

private:
    // The module's device, made once; nullptr without the module.
    MultimediaDevice* Device();

    ProgramModule module_;
    std::chrono::milliseconds openTimeout_;
    std::unique_ptr<MultimediaDevice> device_;
    std::string type_;
    std::string fileName_;
    std::function<void(int)> notify_;
};

}  // namespace corvelle
