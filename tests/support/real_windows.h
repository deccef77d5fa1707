#pragma once
#include <memory>

#include "editor/document_state.h"
#include "editor/form1.h"
#include "platform/qt_system_services.h"
#include "tests/support/fake_platform.h"
#include "windows/output_window.h"

namespace corvelle::testing {

// The real main window, output window and event loop, with the fake's message boxes, device
// and picture window: for tests that drive real widgets during real waits. A real device may
// be given instead of the fake one; it must outlive the windows.
class RealWindows {
public:
    explicit RealWindows(MultimediaDevice* device = nullptr);
    ~RealWindows();
    RealWindows(const RealWindows&) = delete;
    RealWindows& operator=(const RealWindows&) = delete;

    FakePlatform fake;
    DocumentState document;
    std::string pickerResult;
    QtSystemServices system;
    std::unique_ptr<OutputWindowHost> output;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<EngineContext> ctx;
    bool ended = false;
};

// Runs fn once the event loop next turns, from inside whatever wait is going on then.
void WhenIdle(std::function<void()> fn, int delayMs = 0);

}  // namespace corvelle::testing
