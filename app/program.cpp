#include "app/program.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "app/command_line_status.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/script_file.h"
#include "engine/run_driver.h"
#include "engine/script_window_events.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"
#include "platform/qt_platform.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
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
        ScriptEventsFor(ctx), [this] { return form1 ? form1->screen() : nullptr; });
    ctx = std::make_unique<EngineContext>(EngineContext{run, startupArgument, *output, *picture,
                                                        platform.device, platform.boxes,
                                                        platform.system, mainWindow});
    form1 = std::make_unique<Form1>(Form1::Parts{document, *ctx, platform.dialogs, pickerResult,
                                                 platform.printer, platform.mediaProbes});
    mainWindow.Attach(*form1);
    protectionWiring =
        std::make_unique<ProtectionWiring>(*form1, protection, document, *ctx, platform.dialogs);
    platform.device.SetNotify([this](int code) { OnPlayCompleted(*ctx, code); });
    platform.system.SetBeforeEnd([this] { StopAndCloseDevice(*ctx); });
    immediate = std::make_unique<ImmediateWindowHost>(*ctx, form1.get());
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
    form1->CentreOnScreen();
    if (startupArgument.empty()) {
        form1->show();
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
    // Run as a protected script is: the editor holds the text unseen, and relative paths
    // resolve against the script's folder.
    run.playOnly = true;
    document.documentPath = startupArgument;
    form1->Files().LoadEditorText(file.text);
    run.checkMode = false;
    RunScript(*ctx);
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
    form1->SetStatusText("");
    document.documentPath = startupArgument;
    form1->Files().Comdia().fileName = startupArgument;
    SetExactTitle(*form1, ToQString(DocumentCaption(startupArgument)));
    startupArgument.clear();
    form1->show();
    return true;
}

}  // namespace corvelle
