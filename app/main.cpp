#include <QApplication>
#include <cstdio>
#include <optional>

#include "app/command_line_status.h"
#include "app/display_check.h"
#include "app/media_check_cli.h"
#include "app/program.h"
#include "app/recovery_store.h"
#include "app/script_check.h"
#include "app/startup_argument.h"
#include "editor/form1.h"
#include "platform/qt_platform.h"

namespace {

using corvelle::CommandLine;

int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The editor, a protected run or a play: the only uses of the window system.
int RunWithWindows(const CommandLine& line, char* programName) {
    if (!corvelle::DisplayNamed()) {
        std::fputs(corvelle::kNoDisplayMessage, stderr);
        return 1;
    }
    // Qt sees no argument but the program's name: the command line has been read already.
    int argc = 1;
    char* argv[] = {programName, nullptr};
    std::optional<QApplication> app;
    {
        const corvelle::DisplayFailureGuard guard(1);
        app.emplace(argc, argv);
    }
    QApplication::setApplicationName("Corvelle");
    corvelle::QtPlatform platform;
    corvelle::Program program(platform.Bundle(), line.startupArgument);
    corvelle::AttachQtPlatform(platform, program);
    program.recoveryFolder = corvelle::RecoveryStore::DefaultFolder();
    program.SetOutputFullScreen(line.fullscreenOutput);
    if (line.action == CommandLine::Action::Play) return program.Play();
    if (!program.Start()) return 0;
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Everything but the windows is answered before Qt starts, so that it needs no display.
    const CommandLine line = corvelle::ReadCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            return Print(corvelle::HelpText());
        case CommandLine::Action::Version:
            return Print(corvelle::VersionText());
        case CommandLine::Action::UsageError:
            std::fprintf(stderr, "corvelle: %s\n%s", line.error.c_str(),
                         corvelle::UsageText().c_str());
            return corvelle::kStatusTrouble;
        case CommandLine::Action::Check:
            return corvelle::CheckScripts(line.files, line.json);
        case CommandLine::Action::CheckMedia:
            return corvelle::CheckScriptMedia(line.files, line.json, argv[0]);
        case CommandLine::Action::Start:
        case CommandLine::Action::Play:
            break;
    }
    return RunWithWindows(line, argv[0]);
}
