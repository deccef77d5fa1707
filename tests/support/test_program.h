#pragma once
#include <string>

#include "app/program.h"
#include "editor/form1.h"
#include "platform/qt_system_services.h"
#include "tests/support/fake_platform.h"
#include "windows/immediate_window.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace corvelle::testing {

// The real Program, with its windows and all its wiring, built on the recording fake's message
// boxes, file dialogs and device (or a real device given here) and on Qt's system services for
// real events, screen and files. Ending the program is substituted: it is logged as
// "system.end" (with the exit status when not 0) and counted, and the program goes on.
class TestProgram {
public:
    explicit TestProgram(std::string startupArgument = "", MultimediaDevice* device = nullptr);
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    Form1& form1() const { return *program.form1; }
    EngineContext& ctx() const { return *program.ctx; }
    RunState& run() { return program.run; }
    std::shared_ptr<MediaProbes> MakeMediaProbes();

    FakePlatform fake;
    QtSystemServices system;
    // Check Media's probes; unset, the real ones with the default soundfont and no CD drive.
    std::shared_ptr<MediaProbes> mediaProbes;
    int ends = 0;
    Program program;
};

// Runs fn once the event loop next turns after delayMs, from inside whatever wait is going on.
void WhenIdle(std::function<void()> fn, int delayMs = 0);

}  // namespace corvelle::testing
