#include "editor/picker_window.h"

#include <QCloseEvent>

#include "platform/twips.h"

namespace corvelle {

PickerWindow::PickerWindow(const char* name, std::int64_t widthTwips, std::int64_t heightTwips)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      widthTwips_(widthTwips),
      heightTwips_(heightTwips) {
    setObjectName(name);
}

void PickerWindow::FixSize() {
    const QSize twips(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
    setFixedSize(twips.expandedTo(minimumSizeHint()));
}

void PickerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClosed) onClosed();
}

}  // namespace corvelle
