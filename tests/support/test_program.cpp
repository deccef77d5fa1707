#include "tests/support/test_program.h"

#include <QTimer>

namespace corvelle::testing {

TestProgram::TestProgram(std::string startupArgument, MultimediaDevice* device)
    : program(PlatformBundle{fake.boxes, fake.boxes, system, device ? *device : fake.device},
              std::move(startupArgument)) {
    system.SetScreenWindow(program.form1.get());
    system.SetEndProgram([this] {
        fake.log.Add("system.end");
        ++ends;
    });
}

void WhenIdle(std::function<void()> fn, int delayMs) {
    QTimer::singleShot(delayMs, std::move(fn));
}

}  // namespace corvelle::testing
