#pragma once
#include "platform/seam/common_dialogs.h"
#include "platform/seam/media_probes.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/multimedia_device.h"
#include "platform/seam/system_services.h"
#include "platform/seam/text_printer.h"

namespace corvelle {

// The outside world the program is built on. main() hands in the Qt and GStreamer ones, tests
// the recording fake (or the fake with some real parts). The owner keeps them alive.
struct PlatformBundle {
    MessageBoxes& boxes;
    CommonDialogs& dialogs;
    SystemServices& system;
    MultimediaDevice& device;
    TextPrinter& printer;
    // Probes that look at a script's media as the device and the windows will meet them.
    MediaProbesMaker mediaProbes;
};

}  // namespace corvelle
