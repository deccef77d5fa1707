#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/engine_context.h"
#include "platform/sound/gst_device.h"
#include "tests/support/fake_platform.h"
#include "tests/support/media_fixtures.h"

namespace corvelle::testing {

// The engine playing through the real GStreamer device, its waits on the real event loop; the
// other surfaces are the recording fakes. Relative paths in scripts resolve into media's folder.
class RealDeviceEngine {
public:
    RealDeviceEngine();
    RealDeviceEngine(const RealDeviceEngine&) = delete;
    RealDeviceEngine& operator=(const RealDeviceEngine&) = delete;

    // Runs text through the run driver, with a fresh transcript.
    void Run(const std::string& text);
    // Calls action at the moment the transcript gets exactly this line.
    void At(const std::string& line, std::function<void()> action);
    // The same at the start of a script line (the run driver shows each line first).
    void AtLine(const std::string& scriptLine, std::function<void()> action);

    MediaFixtures media;
    FakePlatform fake;
    GstMultimediaDevice device;
    EngineContext ctx{fake.run, fake.startupArgument, fake.output, fake.picture,
                      device,   fake.boxes,           fake.system, fake.mainWindow};

private:
    std::map<std::string, std::function<void()>> actions_;
};

// Lets the real event loop run for a while, blocking between events.
void ProcessEventsFor(int milliseconds);

}  // namespace corvelle::testing
