#include "platform/qt_platform.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt_media_probes.h"
#include "platform/twips.h"

namespace corvelle {

void QtPlatform::AttachMainWindow(QWidget* window) {
    dialogs.SetParentWindow(window);
    system.SetScreenWindow(window);
    mainWindow_ = window;
}

std::shared_ptr<MediaProbes> QtPlatform::MakeMediaProbes() {
    return MediaProbesFor(device, mainWindow_ ? mainWindow_->screen() : nullptr);
}

std::shared_ptr<MediaProbes> MediaProbesFor(const GstMultimediaDevice& device,
                                            const QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return std::make_shared<QtMediaProbes>(QtMediaProbes::Settings{
        device.Soundfont(), device.CdDevice(), LogicalDpi(screen), std::chrono::seconds(5), ratio});
}

}  // namespace corvelle
