#include "editor/main_window_geometry.h"

#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace corvelle {

namespace {

constexpr const char* kScreen = "mainWindow/screen";
constexpr const char* kNormal = "mainWindow/normal";
constexpr const char* kMaximised = "mainWindow/maximised";

QRect Centred(QSize size, const QRect& area) {
    size = size.boundedTo(area.size());
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

// Where it was, moved in as far as needed to lie wholly on a screen that has grown smaller.
QRect Inside(const QRect& frame, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size());
    return {std::min(frame.x(), area.x() + area.width() - size.width()),
            std::min(frame.y(), area.y() + area.height() - size.height()), size.width(),
            size.height()};
}

}  // namespace

WindowGeometry RememberedMainWindowGeometry() {
    QSettings settings;
    return {settings.value(kScreen).toString(), settings.value(kNormal).toRect(),
            settings.value(kMaximised).toBool()};
}

void RememberMainWindowGeometry(const QWidget& window) {
    QSettings settings;
    const QScreen* screen = window.screen();
    settings.setValue(kScreen, screen != nullptr ? screen->name() : QString());
    // The frame it has when not maximised, so that a restore after a maximised end still works.
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    settings.setValue(kNormal, normal);
    settings.setValue(kMaximised, window.isMaximized());
    settings.sync();  // the program may end at once, without the settings' own flush
}

QRect RestoredFrame(const WindowGeometry& geometry, const QList<QScreen*>& screens,
                    const QScreen* primary) {
    if (!geometry.IsSet()) return {};
    for (const QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        if (screen->name() == geometry.screen && area.contains(geometry.normal.topLeft())) {
            return Inside(geometry.normal, area);
        }
    }
    if (primary == nullptr) return {};
    return Centred(geometry.normal.size(), primary->availableGeometry());
}

}  // namespace corvelle
