#pragma once
#include "platform/gst_device.h"
#include "platform/platform_bundle.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_system_services.h"

class QWidget;

namespace corvelle {

// The real platform: Qt's dialogs and system services and the GStreamer device. Create it after
// the QApplication.
class QtPlatform {
public:
    PlatformBundle Bundle() { return {dialogs, dialogs, system, device}; }
    // Dialogs belong to the main window, and its screen is the screen.
    void AttachMainWindow(QWidget* window);

    QtDialogs dialogs;
    QtSystemServices system;
    GstMultimediaDevice device;
};

}  // namespace corvelle
