#include "platform/qt_platform.h"

namespace corvelle {

void QtPlatform::AttachMainWindow(QWidget* window) {
    dialogs.SetParentWindow(window);
    system.SetScreenWindow(window);
}

}  // namespace corvelle
