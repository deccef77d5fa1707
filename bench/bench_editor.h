#pragma once
#include <QGuiApplication>
#include <string>

#include "app/main_window_relay.h"
#include "bench/silent_device.h"
#include "editor/document_state.h"
#include "editor/form1.h"
#include "platform/printing/qt_text_printer.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"
#include "windows/output_window.h"
#include "windows/picture_window.h"

namespace corvelle::bench {

// The real main window over the real script windows and a silent device: what a run from the
// editor goes through. No media check is started.
template <typename Output = OutputWindowHost>
struct BenchEditor {
    BenchEditor() { mainWindow.Attach(form1); }

    RunState run;
    std::string startup;
    DocumentState document;
    QtDialogs dialogs;
    QtSystemServices system;
    SilentMultimediaDevice device;
    PictureWindowHost picture{ScriptWindowEvents{},
                              [] { return QGuiApplication::primaryScreen(); }};
    Output output{ScriptWindowEvents{}};
    MainWindowRelay mainWindow;
    EngineContext ctx{run, startup, output, picture, device, dialogs, system, mainWindow};
    std::string pickerResult;
    QtTextPrinter printer{[this]() -> QPrinter& { return dialogs.Printer(); }};
    Form1 form1{Form1::Parts{document, ctx, dialogs, pickerResult, printer, nullptr}};
};

}  // namespace corvelle::bench
