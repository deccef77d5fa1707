#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace corvelle {

double LogicalDpi(const QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

int TwipsToPixels(std::int64_t twips, const QScreen* screen) {
    return static_cast<int>(std::lround(static_cast<double>(twips) * LogicalDpi(screen) /
                                        static_cast<double>(kTwipsPerInch)));
}

std::int64_t PixelsToTwips(std::int64_t pixels, const QScreen* screen) {
    return std::llround(static_cast<double>(pixels) * static_cast<double>(kTwipsPerInch) /
                        LogicalDpi(screen));
}

}  // namespace corvelle
