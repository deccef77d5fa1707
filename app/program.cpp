#include "app/program.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTimer>

#include "app/command_line_status.h"
#include "app/program_icon.h"
#include "app/recovery_keeper.h"
#include "app/recovery_offer.h"
#include "app/recovery_store.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/main_window_geometry.h"
#include "editor/recent_files.h"
#include "editor/script_file.h"
#include "engine/run_driver.h"
#include "engine/script_encoding.h"
#include "engine/script_window_events.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"
#include "platform/qt_platform.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
#include "protection/protected_file.h"
#include "protection/protected_format.h"
#include "protection/protection_wiring.h"
#include "windows/immediate_window.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace corvelle {

Program::Program(PlatformBundle bundle, std::string argument)
    : platform(bundle), startupArgument(std::move(argument)) {
    output = std::make_unique<OutputWindowHost>(ScriptEventsFor(ctx));
    // The picture window covers the screen the editor is on.
    picture = std::make_unique<PictureWindowHost>(
        PictureEventsFor(ctx), [this] { return form1 ? form1->screen() : nullptr; });
    ctx = std::make_unique<EngineContext>(EngineContext{run, startupArgument, *output, *picture,
                                                        platform.device, platform.boxes,
                                                        platform.system, mainWindow});
    form1 = std::make_unique<Form1>(Form1::Parts{document, *ctx, platform.dialogs, pickerResult,
                                                 platform.printer, platform.mediaProbes});
    mainWindow.Attach(*form1);
    // Every window of the program, the main window first, shows the program's icon. Reading its
    // pictures loads every image format plugin Qt has, and the first frame does not show the
    // icon: the windows get it when the event loop first runs, after the main window is shown.
    QTimer::singleShot(0, form1.get(), [] { QGuiApplication::setWindowIcon(ProgramIcon()); });
    protectionWiring =
        std::make_unique<ProtectionWiring>(*form1, protection, document, *ctx, platform.dialogs);
    platform.device.SetNotify([this](int code) { OnPlayCompleted(*ctx, code); });
    platform.system.SetBeforeEnd([this] {
        StopAndCloseDevice(*ctx);
        if (recovery) recovery->EndNormally();
        if (form1->isVisible()) RememberMainWindowGeometry(*form1);
    });
    immediate = std::make_unique<ImmediateWindowHost>(*ctx, form1.get(),
                                                      [this] { return output->ItemChanges(); });
    QObject::connect(form1->Action("mnuimmediate"), &QAction::triggered, form1.get(),
                     [this] { immediate->Open(); });
}

Program::~Program() = default;

void AttachQtPlatform(QtPlatform& platform, Program& program) {
    platform.AttachMainWindow(program.form1.get());
    platform.dialogs.SetOwnerWindow([&program] { return program.RunWindowInFront(); });
}

QWidget* Program::RunWindowInFront() const {
    if (!run.running) return nullptr;
    for (QWidget* window :
         {static_cast<QWidget*>(picture->Window()), static_cast<QWidget*>(output->Window())}) {
        if (window != nullptr && window->isVisible()) return window;
    }
    return nullptr;
}

bool Program::Start() {
    document.documentSaved = true;
    form1->PlaceAsLastTime();
    if (startupArgument.empty()) {
        form1->show();
        KeepRecoveryCopiesWhenShown({});
        return true;
    }
    if (EndsWithUpper(startupArgument, ".QCP")) {
        protectionWiring->Open().RunCodeProtectedFile();
        return false;
    }
    return StartWithScript();
}

int Program::Play() {
    document.documentSaved = true;
    if (EndsWithUpper(startupArgument, ".QCP")) {
        protectionWiring->Open().RunCodeProtectedFile();
        return 0;
    }
    const ScriptFileResult file = ReadNamedScript(startupArgument);
    if (!file.ok) {
        ReportUnreadable(startupArgument, file.error);
        platform.system.EndProgram(kStatusTrouble);
        return kStatusTrouble;
    }
    // Run as a protected script is, with relative paths resolved against the script's folder;
    // the editor, never shown, need not hold the text.
    run.playOnly = true;
    document.documentPath = startupArgument;
    document.encoding = file.encoding;
    run.checkMode = false;
    RunScript(*ctx, file.text);
    const int status = run.failStatus == kFail ? kStatusProblems : kStatusOk;
    platform.system.EndProgram(status);
    return status;
}

void Program::SetOutputFullScreen(bool fullScreen) {
    output->SetFullScreen(fullScreen);
}

bool Program::StartWithScript() {
    const ScriptFileResult file = ReadScriptFile(startupArgument);
    if (!file.ok) {
        platform.boxes.MsgBox("Problem with file.  File may not exist.", box::kOk, kAppTitle);
        return false;
    }
    // Read as Open reads, so that saving without an edit writes the file back unchanged.
    form1->SetBusyPointer(true);
    form1->Files().LoadEditorText(file.text);
    form1->SetBusyPointer(false);
    document.hasFileName = true;
    document.documentSaved = true;
    document.encoding = file.encoding;
    form1->Files().ShowEncoding();
    form1->SetStatusText("");
    document.documentPath = startupArgument;
    form1->Files().Comdia().fileName = startupArgument;
    SetExactTitle(*form1, ToQString(DocumentCaption(startupArgument)));
    RecentFiles::Add(startupArgument);
    const QString path = ToQString(startupArgument);
    startupArgument.clear();
    form1->show();
    KeepRecoveryCopiesWhenShown(path);
    return true;
}

// The recovery folder's lock file is written through to the disk, and an offer is a box over
// the main window: neither is for the first frame, so both wait until the event loop runs.
void Program::KeepRecoveryCopiesWhenShown(const QString& forPath) {
    QTimer::singleShot(0, form1.get(), [this, forPath] { KeepRecoveryCopies(forPath); });
}

void Program::KeepRecoveryCopies(const QString& forPath) {
    if (recoveryFolder.isEmpty()) return;
    recoveryStore = std::make_unique<RecoveryStore>(recoveryFolder);
    QString problem;
    const bool claimed = recoveryStore->Claim(&problem);
    const auto tell = [this](const QString& text) { form1->statusBar()->showMessage(text); };
    recovery = std::make_unique<RecoveryKeeper>(
        recoveryStore->OwnFile(), [this] { return RecoverySnapshot(); }, tell);
    form1->Files().SetDocumentObserver(
        {[this] { recovery->TextChanged(); }, [this] { recovery->DocumentSettled(); }});
    if (!claimed) tell("No recovery copy can be written: " + problem);
    OfferRecovery(*recoveryStore, platform.boxes, forPath,
                  [this](const RecoveryRecord& record) { return RestoreRecovered(record); });
}

RecoveryKeeper::Snapshot Program::RecoverySnapshot() {
    RecoveryKeeper::Snapshot snapshot;
    RecoveryRecord& record = snapshot.record;
    record.documentPath = ToQString(document.documentPath);
    record.encoding = EncodingName(document.encoding);
    record.changed = QDateTime::currentDateTimeUtc();
    std::string text = form1->EditorText();
    snapshot.nothingToKeep = text.empty() && document.documentPath.empty();
    if (!EndsWithUpper(document.documentPath, "QCP")) {
        record.body = std::move(text);
        return snapshot;
    }
    // A protected script's text never reaches the disk in the clear.
    const EncodedFile encoded =
        EncodeProtectedScript({protection.editPassword, protection.runPassword, std::move(text)});
    if (!encoded.ok()) {
        snapshot.refusal =
            "No recovery copy: this protected script holds characters the "
            "protected format cannot store.";
        return snapshot;
    }
    record.isProtected = true;
    record.body = encoded.lines[0] + "\r\n" + encoded.lines[1] + "\r\n" + encoded.lines[2] + "\r\n";
    return snapshot;
}

bool Program::RestoreRecovered(const RecoveryRecord& record) {
    // The body is the editor's UTF-8; a copy kept by an older build holds Windows-1252 bytes.
    std::string text = IsUtf8(record.body) ? record.body : Windows1252ToUtf8(record.body);
    if (record.isProtected) {
        std::size_t lineCount = 0;
        const std::string lines = JoinScriptLines(record.body, &lineCount);
        const DecodedFile file = DecodeProtectedFile(lines, lineCount);
        const InputBoxAnswer answer =
            platform.boxes.PasswordBox("Please enter password to edit CP File:", kAppTitle);
        if (!file.valid || !AnswerMatches(file.storedEditLine, kEditLinePrefix, answer.text)) {
            platform.boxes.MsgBox("Password not correct.", box::kOk + box::kCritical,
                                  "Accessing CP File");
            return false;
        }
        protection.editPassword = EditPasswordOf(file);
        protection.runPassword = RunPasswordOf(file);
        text = ScriptTextOf(file);
    }
    form1->Files().LoadEditorText(text);
    // The encoding is the one Save is to write the text in.
    document.encoding = {};
    if (!record.isProtected) EncodingNamed(record.encoding, document.encoding);
    form1->Files().ShowEncoding();
    document.documentPath = FromQString(record.documentPath);
    document.hasFileName = !record.isProtected && !document.documentPath.empty();
    form1->Files().Comdia().fileName =
        document.documentPath.empty() ? "Untitled.qvx" : document.documentPath;
    SetExactTitle(
        *form1, ToQString(document.documentPath.empty() ? std::string(kUntitledCaption)
                                                        : DocumentCaption(document.documentPath)));
    // Unsaved from its first moment: Save writes it where it belongs.
    document.documentSaved = false;
    form1->SetStatusText("*");
    recovery->WriteNow();
    recovery->Flush();
    return true;
}

}  // namespace corvelle
