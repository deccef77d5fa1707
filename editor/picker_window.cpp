/*
 * Gives a picker window its size, keys and focus, while subclasses supply the controls through
 * MainControl, OkButton and CancelButton. The constructor only stores the size in twips; it takes
 * effect when FixSize runs, as it does on each title change. Enter and Escape end in a click on a
 * button, so keyboard and mouse reach the same handlers. Closing calls onClosed, and hiding passes
 * activation to the transient parent.
 */
#include "editor/picker_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "platform/title_width.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

void Press(QPushButton* button) {
    // click() by itself ignores a disabled button but not a hidden one, so visibility is checked
    // here too.
    if (button != nullptr && button->isEnabled() && button->isVisible()) button->click();
}

}  // namespace

PickerWindow::PickerWindow(const char* name, std::int64_t widthTwips, std::int64_t heightTwips)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      widthTwips_(widthTwips),
      heightTwips_(heightTwips) {
    setObjectName(name);
}

void PickerWindow::FixSize() {
    QSize size(TwipsToPixels(widthTwips_), TwipsToPixels(heightTwips_));
    // The larger value wins in each direction separately: 200x100 pixels against a hint of 180x120
    // gives 200x120.
    size = size.expandedTo(minimumSizeHint());
    size.setWidth(std::max(size.width(), TitleWidth(windowTitle())));
    setFixedSize(size);
}

void PickerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // FixSize starts from the stored twips, not from the current size, so a shorter title can make
    // the window narrower again.
    if (event->type() == QEvent::WindowTitleChange) FixSize();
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
    // Qt hides the window only after this event is accepted and has returned, so the handler must
    // not delete the window.
    if (onClosed) onClosed();
}

void PickerWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On a button, Enter presses that button, as in any dialog.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                // A focused button that cannot be pressed still uses up the key; Ok is not tried
                // in its place.
                Press(button);
            } else {
                Press(OkButton());
            }
            return;
        case Qt::Key_Escape:
            Press(CancelButton());
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void PickerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWidget* control = MainControl(); control != nullptr && control->isEnabled()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace corvelle
