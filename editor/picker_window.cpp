#include "editor/picker_window.h"

#include <QCloseEvent>
#include <QWindow>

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

void PickerWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The keyboard goes back to the window the picker was shown over, also where no window
    // manager hands it back, and before any late activation of the hidden picker arrives.
    if (windowHandle() == nullptr || event->spontaneous()) return;
    if (QWindow* owner = windowHandle()->transientParent();
        owner != nullptr && owner->isVisible()) {
        owner->requestActivate();
    }
}

void PickerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClosed) onClosed();
}

}  // namespace corvelle
