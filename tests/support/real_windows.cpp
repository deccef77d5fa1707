/*
 * Builds the main and output windows around one engine context, with fakes for the rest, and
 * records the end of the program in a flag instead of quitting.
 */
#include "tests/support/real_windows.h"

#include <QTimer>

#include "engine/run_driver.h"
#include "engine/script_window_events.h"
#include "engine/wait_commands.h"

namespace corvelle::testing {

RealWindows::RealWindows(MultimediaDevice* device) {
    // The windows come before the context, which is built from both; ctx is still empty at this
    // point.
    output = std::make_unique<OutputWindowHost>(ScriptEventsFor(ctx));
    form1 = std::make_unique<Form1>(document);
    ctx = std::make_unique<EngineContext>(
        EngineContext{fake.run, fake.startupArgument, *output, fake.picture,
                      device ? *device : fake.device, fake.boxes, system, *form1});
    // Attaching has to wait until ctx has been filled, since it is dereferenced here.
    form1->AttachEngine(*ctx);
    form1->AttachFileCommands(fake.boxes);
    form1->AttachInserter(fake.boxes, pickerResult);
    system.SetEndProgram([this] { ended = true; });
}

RealWindows::~RealWindows() = default;

void WhenIdle(std::function<void()> fn, int delayMs) {
    QTimer::singleShot(delayMs, std::move(fn));
}

}  // namespace corvelle::testing
