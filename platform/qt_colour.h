#pragma once
#include <QColor>
#include <cstdint>

namespace corvelle {

// A colour as scripts write it (red + 256 * green + 65536 * blue) as a QColor.
inline QColor ToQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace corvelle
