/*
 * Plays scripts through the GStreamer device and lets a test act in the middle of a run. Each line
 * added to the transcript is looked up among the registered actions, and a match is called on the
 * spot, inside the engine call that logged it.
 */
#include "tests/support/real_device_engine.h"

#include <QCoreApplication>
#include <QTimer>

#include "engine/run_driver.h"
#include "engine/sound_commands.h"

namespace corvelle::testing {

RealDeviceEngine::RealDeviceEngine() {
    fake.system.realEvents = true;
    fake.mainWindow.documentFolder = media.Folder();
    device.SetNotify([this](int code) { OnPlayCompleted(ctx, code); });
    fake.log.onAdd = [this](const std::string& line) {
        if (const auto found = actions_.find(line); found != actions_.end()) found->second();
    };
}

void RealDeviceEngine::Run(const std::string& text) {
    // Only the transcript is cleared; actions registered before stay in force for later runs.
    fake.log.Clear();
    RunScript(ctx, text);
}

void RealDeviceEngine::At(const std::string& line, std::function<void()> action) {
    // A second action for the same line replaces the first. An action is not removed once called,
    // so it fires each time its line comes up.
    actions_[line] = std::move(action);
}

void RealDeviceEngine::AtLine(const std::string& scriptLine, std::function<void()> action) {
    At("form1.status " + Quote(scriptLine), std::move(action));
}

void ProcessEventsFor(int milliseconds) {
    bool over = false;
    // The timer also supplies the event that ends the last blocking wait. Capturing over by
    // reference is sound because the loop does not end before the timer has fired.
    QTimer::singleShot(milliseconds, [&] { over = true; });
    while (!over) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace corvelle::testing
