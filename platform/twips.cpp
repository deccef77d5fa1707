/*
 * Converts lengths between twips and pixels. The forms that take a screen look up its logical DPI
 * and hand it to the At forms, which round halves away from zero.
 */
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
    return TwipsToPixelsAt(twips, LogicalDpi(screen));
}

std::int64_t PixelsToTwips(std::int64_t pixels, const QScreen* screen) {
    return PixelsToTwipsAt(pixels, LogicalDpi(screen));
}

int TwipsToPixelsAt(std::int64_t twips, double dpi) {
    return static_cast<int>(
        std::lround(static_cast<double>(twips) * dpi / static_cast<double>(kTwipsPerInch)));
}

int TwipsToDevicePixelsAt(std::int64_t twips, double dpi, double ratio) {
    // Rounds to logical pixels before scaling: 100 twips at 96 dpi and ratio 1.5 give 7, then 11,
    // where one rounding would give 10.
    return static_cast<int>(std::lround(TwipsToPixelsAt(twips, dpi) * ratio));
}

std::int64_t PixelsToTwipsAt(std::int64_t pixels, double dpi) {
    return std::llround(static_cast<double>(pixels) * static_cast<double>(kTwipsPerInch) / dpi);
}

}  // namespace corvelle
