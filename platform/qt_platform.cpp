/*
 * Hands the main window to the parts that need it and picks the probes' screen.
 */
#include "platform/qt_platform.h"

namespace corvelle {

void QtPlatform::AttachMainWindow(QWidget* window) {
    dialogs.SetParentWindow(window);
    system.SetScreenWindow(window);
    mainWindow_ = window;
}

std::shared_ptr<MediaProbes> QtPlatform::MakeMediaProbes() {
    // The QPointer turns null when the window is destroyed.
    return device.MakeMediaProbes(mainWindow_ ? mainWindow_->screen() : nullptr);
}

}  // namespace corvelle
