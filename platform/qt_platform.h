#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/loaded_sound.h"
#include "platform/loaded_text_printer.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"
#include "platform/seam/platform_bundle.h"

namespace corvelle {

// The real platform: Qt's dialogs and system services, and the sound device and the printer of
// the program's modules, which it looks for in moduleFolders. Create it after the QApplication.
class QtPlatform {
public:
    explicit QtPlatform(const QStringList& moduleFolders = ProgramModuleFolders())
        : device(moduleFolders),
          printer(moduleFolders, [this]() -> QPrinter& { return dialogs.Printer(); }) {}

    PlatformBundle Bundle() {
        return {dialogs, dialogs, system, device, printer, [this] { return MakeMediaProbes(); }};
    }
    // Dialogs belong to the main window, and its screen is the screen.
    void AttachMainWindow(QWidget* window);
    // What the device plays with, on the screen the picture window will cover.
    std::shared_ptr<MediaProbes> MakeMediaProbes();

    QtDialogs dialogs;
    QtSystemServices system;
    LoadedSound device;
    // Prints on the printer that the printer dialogs set up.
    LoadedTextPrinter printer;

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace corvelle
