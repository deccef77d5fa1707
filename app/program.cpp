#include "app/program.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "app/placeholder_picture.h"
#include "editor/form1.h"
#include "engine/ansi_text.h"
#include "engine/immediate_window.h"
#include "engine/output_window.h"
#include "engine/run_driver.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "platform/gst_device.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Reads a script as Open does: a line ends at CR LF or a lone CR, the lines are joined by CR LF.
bool ReadScript(const std::string& path, std::string* text) {
    QFile file(ToQString(path));
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    text->clear();
    text->reserve(static_cast<std::size_t>(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            if (i + 1 < bytes.size()) *text += "\r\n";
        } else {
            *text += c;
        }
    }
    return true;
}

}  // namespace

Program::Program(std::string argument)
    : startupArgument(std::move(argument)),
      device(std::make_unique<GstMultimediaDevice>()),
      picture(std::make_unique<PlaceholderPicture>()) {
    ScriptWindowEvents events;
    events.onTick = [this] { OnTimerTick(*ctx); };
    events.onContinue = [this] { OnContinue(*ctx); };
    events.onKey = [this](int code) { OnKeyPress(*ctx, code); };
    events.onClosed = [this] { OnOutputClosed(*ctx); };
    output = std::make_unique<OutputWindowHost>(std::move(events));
    form1 = std::make_unique<Form1>(document);
    ctx = std::make_unique<EngineContext>(
        EngineContext{run, startupArgument, *output, *picture, *device, dialogs, system, *form1});
    form1->AttachEngine(*ctx);
    device->SetNotify([this](int code) { OnPlayCompleted(*ctx, code); });
    immediate = std::make_unique<ImmediateWindowHost>(*ctx, form1.get());
    QObject::connect(form1->Action("mnuimmediate"), &QAction::triggered, form1.get(),
                     [this] { immediate->Open(); });
    dialogs.SetParentWindow(form1.get());
    system.SetScreenWindow(form1.get());
    system.SetBeforeEnd([this] {
        device->Command("stop");
        device->Command("close");
    });
    form1->onCloseRequested = [this] {
        system.EndProgram();
        return true;
    };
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
    std::string text;
    if (!ReadScript(startupArgument, &text)) {
        dialogs.MsgBox("Problem with file.  File may not exist.", box::kOk, kAppTitle);
        return false;
    }
    form1->SetBusyPointer(true);
    form1->SetEditorText(text);
    form1->SetBusyPointer(false);
    document.hasFileName = true;
    document.documentSaved = true;
    form1->SetStatusText("");
    document.documentPath = startupArgument;
    form1->setWindowTitle("Corvelle - [" + ToQString(startupArgument) + "]");
    startupArgument.clear();
    form1->show();
    return true;
}

void Program::RunProtectedScript() {
    dialogs.MsgBox("Protected scripts (.qCP) cannot be run by this version of Corvelle.",
                   box::kOk + box::kExclamation, kAppTitle);
}

}  // namespace corvelle
