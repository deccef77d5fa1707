#include "app/program.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/script_file.h"
#include "engine/run_driver.h"
#include "engine/script_window_events.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"
#include "platform/gst_device.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
#include "windows/immediate_window.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace corvelle {

namespace {}  // namespace

Program::Program(std::string argument)
    : startupArgument(std::move(argument)), device(std::make_unique<GstMultimediaDevice>()) {
    output = std::make_unique<OutputWindowHost>(ScriptEventsFor(ctx));
    // The picture window covers the screen the editor is on.
    auto pictureWindow = std::make_unique<PictureWindowHost>(
        ScriptEventsFor(ctx), [this] { return form1 ? form1->screen() : nullptr; });
    PictureWindowHost* pictureHost = pictureWindow.get();
    picture = std::move(pictureWindow);
    form1 = std::make_unique<Form1>(document);
    ctx = std::make_unique<EngineContext>(
        EngineContext{run, startupArgument, *output, *picture, *device, dialogs, system, *form1});
    form1->AttachEngine(*ctx);
    form1->AttachFileCommands(dialogs);
    device->SetNotify([this](int code) { OnPlayCompleted(*ctx, code); });
    immediate = std::make_unique<ImmediateWindowHost>(*ctx, form1.get());
    QObject::connect(form1->Action("mnuimmediate"), &QAction::triggered, form1.get(),
                     [this] { immediate->Open(); });
    dialogs.SetParentWindow(form1.get());
    // During a run its window in front keeps the keyboard, before and after every box.
    dialogs.SetOwnerWindow([this, pictureHost]() -> QWidget* {
        if (!run.running) return nullptr;
        for (QWidget* window : {static_cast<QWidget*>(pictureHost->Window()),
                                static_cast<QWidget*>(output->Window())}) {
            if (window != nullptr && window->isVisible()) return window;
        }
        return nullptr;
    });
    system.SetScreenWindow(form1.get());
    system.SetBeforeEnd([this] {
        device->Command("stop");
        device->Command("close");
    });
}

Program::~Program() = default;

bool Program::Start() {
    document.documentSaved = true;
    form1->CentreOnScreen();
    if (startupArgument.empty()) {
        form1->show();
        return true;
    }
    if (EndsWithUpper(startupArgument, ".QCP")) {
        RunProtectedScript();
        return false;
    }
    return StartWithScript();
}

bool Program::StartWithScript() {
    const ScriptFileResult file = ReadScriptFile(startupArgument);
    if (!file.ok) {
        dialogs.MsgBox("Problem with file.  File may not exist.", box::kOk, kAppTitle);
        return false;
    }
    // Read as Open reads, so that saving without an edit writes the file back unchanged.
    form1->SetBusyPointer(true);
    form1->Files()->LoadEditorText(file.text);
    form1->SetBusyPointer(false);
    document.hasFileName = true;
    document.documentSaved = true;
    form1->SetStatusText("");
    document.documentPath = startupArgument;
    form1->Files()->Comdia().fileName = startupArgument;
    SetExactTitle(*form1, ToQString(DocumentCaption(startupArgument)));
    startupArgument.clear();
    form1->show();
    return true;
}

void Program::RunProtectedScript() {
    dialogs.MsgBox("Protected scripts (.qCP) cannot be run by this version of Corvelle.",
                   box::kOk + box::kExclamation, kAppTitle);
}

}  // namespace corvelle
