#include "platform/qt_window_style.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

namespace corvelle {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

void UseFramelessStatusBar(QStatusBar& bar) {
    bar.setSizeGripEnabled(false);
    bar.setStyleSheet("QStatusBar::item { border: none; }");
}

}  // namespace corvelle
