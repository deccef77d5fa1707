#include "tests/support/real_windows.h"

#include <QTimer>

#include "engine/run_driver.h"
#include "engine/wait_commands.h"

namespace corvelle::testing {

RealWindows::RealWindows(MultimediaDevice* device) {
    ScriptWindowEvents events;
    events.onTick = [this] { OnTimerTick(*ctx); };
    events.onContinue = [this] { OnContinue(*ctx); };
    events.onKey = [this](int code) { OnKeyPress(*ctx, code); };
    events.onClosed = [this] { OnOutputClosed(*ctx); };
    output = std::make_unique<OutputWindowHost>(std::move(events));
    form1 = std::make_unique<Form1>(document);
    ctx = std::make_unique<EngineContext>(
        EngineContext{fake.run, fake.startupArgument, *output, fake.picture,
                      device ? *device : fake.device, fake.boxes, system, *form1});
    form1->AttachEngine(*ctx);
    system.SetEndProgram([this] { ended = true; });
}

RealWindows::~RealWindows() = default;

void WhenIdle(std::function<void()> fn, int delayMs) {
    QTimer::singleShot(delayMs, std::move(fn));
}

}  // namespace corvelle::testing
