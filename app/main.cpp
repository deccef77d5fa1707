#include <QApplication>
#include <cstdio>

#include "app/program.h"
#include "app/recovery_store.h"
#include "app/startup_argument.h"
#include "editor/form1.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
    // Options are answered before Qt starts, so that they need no display.
    const corvelle::CommandLine line = corvelle::ReadCommandLine(argc, argv);
    if (line.action != corvelle::CommandLine::Action::Start) {
        const std::string text = line.action == corvelle::CommandLine::Action::Help
                                     ? corvelle::HelpText()
                                     : corvelle::VersionText();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvelle");
    corvelle::QtPlatform platform;
    corvelle::Program program(platform.Bundle(), line.startupArgument);
    corvelle::AttachQtPlatform(platform, program);
    program.recoveryFolder = corvelle::RecoveryStore::DefaultFolder();
    if (!program.Start()) return 0;
    return QApplication::exec();
}
