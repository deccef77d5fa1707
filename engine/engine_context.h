#pragma once
#include <string>

#include "engine/main_window_surface.h"
#include "engine/output_surface.h"
#include "engine/picture_surface.h"
#include "engine/run_state.h"
#include "platform/seam/message_boxes.h"
#include "platform/seam/multimedia_device.h"
#include "platform/seam/system_services.h"

namespace corvelle {

class RunDebugger;

// Everything the script engine works on: the run state and the outside world it is handed.
struct EngineContext {
    RunState& run;
    std::string& startupArgument;
    OutputSurface& output;
    PictureSurface& picture;
    MultimediaDevice& device;
    MessageBoxes& boxes;
    SystemServices& system;
    MainWindowSurface& mainWindow;
    // The debugger of the run going on, if it has one (set by the run driver for the run).
    RunDebugger* debugger = nullptr;
};

}  // namespace corvelle
