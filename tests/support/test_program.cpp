/*
 * Starts the whole program on fakes, with a real sound device if one is given, and keeps its end
 * observable: ending adds a transcript line and raises a count, and the test process carries on.
 */
#include "tests/support/test_program.h"

#include <QTimer>

#include "platform/sound/gst_device.h"
#include "platform/sound/qt_media_probes.h"

namespace corvelle::testing {

TestProgram::TestProgram(std::string startupArgument, MultimediaDevice* device)
    : program(PlatformBundle{fake.boxes, fake.boxes, system, device ? *device : fake.device,
                             fake.printer, [this] { return MakeMediaProbes(); }},
              std::move(startupArgument)) {
    // Set only now, because form1 belongs to the program built just above.
    system.SetScreenWindow(program.form1.get());
    system.SetEndProgram([this](int exitStatus) {
        fake.log.Add(EndOfProgram(exitStatus));
        ++ends;
    });
}

std::shared_ptr<MediaProbes> TestProgram::MakeMediaProbes() {
    // Probes set by the test win and are shared between calls; otherwise each call makes new ones.
    if (mediaProbes) return mediaProbes;
    return std::make_shared<QtMediaProbes>(
        QtMediaProbes::Settings{GstMultimediaDevice::kDefaultSoundfont, "/no-cd-drive", 96.0});
}

void WhenIdle(std::function<void()> fn, int delayMs) {
    QTimer::singleShot(delayMs, std::move(fn));
}

}  // namespace corvelle::testing
