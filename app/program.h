#pragma once
#include <memory>
#include <string>

#include "app/main_window_relay.h"
#include "editor/document_state.h"
#include "engine/engine_context.h"
#include "platform/platform_bundle.h"
#include "protection/protection_state.h"

namespace corvelle {

class Form1;
class ImmediateWindowHost;
class OutputWindowHost;
class PictureWindowHost;
class ProtectionWiring;

// Owns the program-wide state and the windows, wires them to each other and to the platform
// once, and starts the program.
class Program {
public:
    Program(PlatformBundle platform, std::string startupArgument);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up of the main window. False when the program has already ended its work (a
    // protected script was run, or the named file could not be opened).
    bool Start();

    PlatformBundle platform;
    RunState run;
    DocumentState document;
    std::string startupArgument;
    std::string pickerResult;
    ProtectionState protection;
    std::unique_ptr<OutputWindowHost> output;
    std::unique_ptr<PictureWindowHost> picture;
    MainWindowRelay mainWindow;
    std::unique_ptr<EngineContext> ctx;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<ImmediateWindowHost> immediate;
    std::unique_ptr<ProtectionWiring> protectionWiring;

private:
    bool StartWithScript();
};

}  // namespace corvelle
