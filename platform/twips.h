#pragma once
#include <cstdint>

class QScreen;

namespace corvelle {

// Layouts are written in twips (1440 per inch) and converted here only: 15 twips per pixel at
// 96 dpi, scaled by the screen's logical DPI.
constexpr std::int64_t kTwipsPerInch = 1440;

double LogicalDpi(const QScreen* screen = nullptr);
// The same at a logical DPI taken earlier, for threads that must not touch the screen.
int TwipsToPixelsAt(std::int64_t twips, double dpi);
std::int64_t PixelsToTwipsAt(std::int64_t pixels, double dpi);
// The screen's real pixels that a widget of that many twips covers at a device pixel ratio.
int TwipsToDevicePixelsAt(std::int64_t twips, double dpi, double ratio);
int TwipsToPixels(std::int64_t twips, const QScreen* screen = nullptr);
std::int64_t PixelsToTwips(std::int64_t pixels, const QScreen* screen = nullptr);

}  // namespace corvelle
