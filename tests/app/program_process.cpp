/*
 * Runs the real program once, start to end, and collects its exit status and output. RunProgram
 * builds the child's environment through ProgramEnvironment, feeds it standard input, then blocks
 * until it ends or time runs out.
 */
#include "tests/app/program_process.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace corvelle::testing {

namespace {

// Applies to the start and to the end separately, so one call can wait for twice this.
constexpr int kTimeoutMs = 120000;

}  // namespace

QProcessEnvironment ProgramEnvironment(const ProgramSetting& setting) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "CORVELLE_TESTING"}) {
        environment.remove(name);
    }
    if (!setting.withDisplay) environment.remove("DISPLAY");
    // As on a desktop, where Qt finds it and says nothing.
    if (!environment.contains("XDG_RUNTIME_DIR")) {
        // Static, so the folder outlives this call and is still there while the program runs;
        // later calls share it.
        static const QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
    }
    // Last, so a setting can put back a name removed above, such as QT_QPA_PLATFORM.
    for (const auto& [name, value] : setting.environment) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    return environment;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const ProgramSetting& setting) {
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment(setting));
    if (!setting.folder.empty())
        program.setWorkingDirectory(QString::fromStdString(setting.folder));
    QStringList words;
    for (const std::string& argument : arguments) words << QString::fromStdString(argument);
    program.start(CORVELLE_PROGRAM, words);
    ProgramRun run;
    if (!program.waitForStarted(kTimeoutMs)) return run;
    program.write(setting.input.data(), static_cast<qint64>(setting.input.size()));
    // Gives the program end-of-file once the input is written; without it, a read to the end would
    // never return.
    program.closeWriteChannel();
    // On a timeout the result keeps status -1 with crashed false, and any output is dropped.
    if (!program.waitForFinished(kTimeoutMs)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.crashed = program.exitStatus() == QProcess::CrashExit;
    // An exit code means nothing after a crash, so status stays -1.
    if (!run.crashed) run.status = program.exitCode();
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    return run;
}

}  // namespace corvelle::testing
