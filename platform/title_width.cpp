#include "platform/title_width.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace corvelle {

namespace {

// The icon, up to three buttons and the frame's edges of a title bar.
constexpr int kTitleBarExtras = 120;

}  // namespace

int TitleWidth(const QString& title) {
    if (title.isEmpty()) return 0;
    // Many window managers draw titles in bold; measured so, the title fits under either.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

}  // namespace corvelle
