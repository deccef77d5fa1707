#include "platform/loaded_sound.h"

#include <QtGlobal>

namespace corvelle {

LoadedSound::LoadedSound(QStringList moduleFolders, std::chrono::milliseconds openTimeout)
    : module_(std::move(moduleFolders), kSoundModuleName), openTimeout_(openTimeout) {}

// The device's code is the module's, which stays loaded.
LoadedSound::~LoadedSound() = default;

void LoadedSound::SetDeviceType(const std::string& type) {
    type_ = type;
    if (device_) device_->SetDeviceType(type);
}

void LoadedSound::SetFileName(const std::string& path) {
    fileName_ = path;
    if (device_) device_->SetFileName(path);
}

void LoadedSound::SetNotify(std::function<void(int)> handler) {
    notify_ = std::move(handler);
    if (device_) device_->SetNotify(notify_);
}

bool LoadedSound::Command(const std::string& command) {
    // A device never opened has nothing to stop or close; these always succeed.
    if (!device_ && (command == "stop" || command == "close")) return true;
    MultimediaDevice* device = Device();
    return device != nullptr && device->Command(command);
}

int LoadedSound::Tracks() {
    return device_ ? device_->Tracks() : 0;
}

MultimediaDevice* LoadedSound::Device() {
    if (device_) return device_.get();
    const auto make = reinterpret_cast<MakeDeviceEntry>(module_.Entry(kMakeDeviceEntry));
    if (make == nullptr) {
        qWarning("corvelle: no sound: %s", module_.Problem().c_str());
        return nullptr;
    }
    device_.reset(make(openTimeout_));
    device_->SetDeviceType(type_);
    device_->SetFileName(fileName_);
    device_->SetNotify(notify_);
    return device_.get();
}

std::shared_ptr<MediaProbes> LoadedSound::MakeMediaProbes(const QScreen* screen) {
    MultimediaDevice* device = Device();
    const auto make = reinterpret_cast<MakeMediaProbesEntry>(module_.Entry(kMakeMediaProbesEntry));
    // A program without its own module is not installed whole: nothing could be checked.
    if (device == nullptr || make == nullptr) qFatal("corvelle: %s", module_.Problem().c_str());
    return std::shared_ptr<MediaProbes>(make(*device, screen));
}

}  // namespace corvelle
