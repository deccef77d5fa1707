#pragma once
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace corvelle::testing {

// Saves the whole screen under name when CORVELLE_SCREENSHOT_DIR names a folder, so that what a
// test drove can be looked at.
inline void SaveScreenshot(const char* name) {
    const QByteArray dir = qgetenv("CORVELLE_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

}  // namespace corvelle::testing
