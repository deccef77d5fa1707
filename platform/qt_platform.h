#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/gst_device.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"
#include "platform/qt_text_printer.h"
#include "platform/seam/platform_bundle.h"

namespace corvelle {

// The real platform: Qt's dialogs and system services and the GStreamer device. Create it after
// the QApplication.
class QtPlatform {
public:
    PlatformBundle Bundle() {
        return {dialogs, dialogs, system, device, printer, [this] { return MakeMediaProbes(); }};
    }
    // Dialogs belong to the main window, and its screen is the screen.
    void AttachMainWindow(QWidget* window);
    // What the device plays with, on the screen the picture window will cover.
    std::shared_ptr<MediaProbes> MakeMediaProbes();

    QtDialogs dialogs;
    QtSystemServices system;
    GstMultimediaDevice device;
    // Prints on the printer that the printer dialogs set up.
    QtTextPrinter printer{[this]() -> QPrinter& { return dialogs.Printer(); }};

private:
    QPointer<QWidget> mainWindow_;
};

// The probes that look at media as the device plays it and as the picture window on the screen
// (the primary one when null) shows it.
std::shared_ptr<MediaProbes> MediaProbesFor(const GstMultimediaDevice& device,
                                            const QScreen* screen);

}  // namespace corvelle
