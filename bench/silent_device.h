#pragma once
#include "platform/seam/multimedia_device.h"

namespace corvelle {

// A device that accepts every command and plays nothing: benchmarks time the engine without sound.
class SilentMultimediaDevice : public MultimediaDevice {
public:
    void SetDeviceType(const std::string&) override {}
    void SetFileName(const std::string&) override {}
    bool Command(const std::string&) override { return true; }
    int Tracks() override { return 0; }
    void SetNotify(std::function<void(int)>) override {}
};

}  // namespace corvelle
