#pragma once
#include <memory>
#include <string>

#include "editor/document_state.h"
#include "engine/engine_context.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"

namespace corvelle {

class Form1;
class ImmediateWindowHost;
class OutputWindowHost;
class QtTextPrinter;

// Owns the program-wide state and objects, and starts the program.
class Program {
public:
    explicit Program(std::string startupArgument);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up of the main window. False when the program has already ended its work (a
    // protected script was run, or the named file could not be opened).
    bool Start();

    RunState run;
    DocumentState document;
    std::string startupArgument;
    std::string pickerResult;
    QtDialogs dialogs;
    QtSystemServices system;
    std::unique_ptr<QtTextPrinter> printer;
    std::unique_ptr<MultimediaDevice> device;
    std::unique_ptr<OutputWindowHost> output;
    std::unique_ptr<PictureSurface> picture;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<EngineContext> ctx;
    std::unique_ptr<ImmediateWindowHost> immediate;

private:
    bool StartWithScript();
    void RunProtectedScript();
};

}  // namespace corvelle
