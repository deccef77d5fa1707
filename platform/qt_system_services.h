#pragma once
#include <QFileInfoList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/seam/system_services.h"

namespace corvelle {

// Processes, files, the beep, the event loop and the screen on Qt.
class QtSystemServices : public SystemServices {
public:
    bool StartProcess(const std::string& commandLine, const std::string& workingDir) override;
    bool CopyFile(const std::string& source, const std::string& destination,
                  std::string* error) override;
    DeleteResult DeleteFiles(const std::string& pattern) override;
    void Beep() override;
    void ProcessEvents() override;
    void EndProgram(int exitStatus) override;
    TwipSize ScreenSize() override;
    void SetBusyPointer(bool busy) override;

    void SetBeforeEnd(std::function<void()> hook) override { beforeEnd_ = std::move(hook); }
    // The window whose screen counts as "the screen".
    void SetScreenWindow(QWidget* window) { screenWindow_ = window; }
    // Replaces the end of the program, for tests of the real windows.
    void SetEndProgram(std::function<void(int exitStatus)> end) { end_ = std::move(end); }

private:
    std::function<void()> beforeEnd_;
    std::function<void(int)> end_;
    QPointer<QWidget> screenWindow_;
    bool busy_ = false;
};

// The program a RUN command line starts, found the way StartProcess finds it.
struct ProgramLookup {
    QString name;  // as the command line writes it; empty when it names no program
    QString path;  // where it was looked for or found; empty when not found on PATH
    QStringList arguments;
    bool startable = false;  // a regular file that may be executed
};
ProgramLookup LookUpProgram(const QString& commandLine, const QString& workingDir);

// The plain files a DEL pattern names now (wildcards in the last part only). folderFound is
// false when the pattern's folder does not exist.
QFileInfoList FilesMatching(const QString& pattern, bool* folderFound);

// True when name matches the pattern, where * stands for any run of characters and ? for any
// one character; every other character stands for itself.
bool MatchesWildcard(const QString& name, const QString& pattern);

}  // namespace corvelle
