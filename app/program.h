#pragma once
#include <QString>
#include <memory>
#include <string>

#include "app/main_window_relay.h"
#include "app/recovery_keeper.h"
#include "editor/document_state.h"
#include "engine/engine_context.h"
#include "platform/seam/platform_bundle.h"
#include "protection/protection_state.h"

class QWidget;

namespace corvelle {

class Form1;
class ImmediateWindowHost;
class OutputWindowHost;
class PictureWindowHost;
class ProtectionWiring;
class RecoveryStore;
struct RecoveryRecord;

// Owns the program-wide state and the windows, wires them to each other and to the platform
// once, and starts the program.
class Program {
public:
    Program(PlatformBundle platform, std::string startupArgument);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The start-up of the main window. False when the program has already ended its work (a
    // protected script was run, or the named file could not be opened). Recovery copies are
    // offered and kept from the first pass of the event loop on.
    bool Start();
    // --play: runs the script without showing the editor, and the program ends with the run; a
    // protected script runs as at start-up. Comes back only when the program goes on (in tests),
    // with the exit status it would have ended with.
    int Play();
    // The output window shows full screen.
    void SetOutputFullScreen(bool fullScreen);

    // The window of a running script that is in front (the picture window, else the output
    // window), or nullptr when no run is going on or none of its windows shows.
    QWidget* RunWindowInFront() const;

    PlatformBundle platform;
    RunState run;
    DocumentState document;
    std::string startupArgument;
    std::string pickerResult;
    ProtectionState protection;
    std::unique_ptr<OutputWindowHost> output;
    std::unique_ptr<PictureWindowHost> picture;
    MainWindowRelay mainWindow;
    std::unique_ptr<EngineContext> ctx;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<ImmediateWindowHost> immediate;
    std::unique_ptr<ProtectionWiring> protectionWiring;
    // Where recovery copies of unsaved text are kept; empty keeps none (tests that do not ask
    // for them). main() sets the user's own folder.
    QString recoveryFolder;
    std::unique_ptr<RecoveryStore> recoveryStore;
    std::unique_ptr<RecoveryKeeper> recovery;

private:
    bool StartWithScript();
    // Starts keeping recovery copies, after offering those that an unclean end left behind
    // (for a script named at start-up, only its own); ...WhenShown once the event loop runs.
    void KeepRecoveryCopies(const QString& forPath);
    void KeepRecoveryCopiesWhenShown(const QString& forPath);
    bool RestoreRecovered(const RecoveryRecord& record);
    RecoveryKeeper::Snapshot RecoverySnapshot();
};

class QtPlatform;

// Joins the real platform to the program: its boxes and dialogs belong to the main window, or
// during a run to the run's window in front, and the main window's screen is the screen.
void AttachQtPlatform(QtPlatform& platform, Program& program);

}  // namespace corvelle
