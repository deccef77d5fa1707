#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

class QPushButton;

namespace corvelle {

// What both picker windows share: a fixed tool window without minimise and maximise buttons,
// kept out of the task bar, that centres itself on the screen and counts its close box as
// unloading it. From the keyboard, Enter is Ok and Escape is Cancel, and each showing puts
// the focus on the main control.
class PickerWindow : public QWidget {
    Q_OBJECT
public:
    PickerWindow(const char* name, std::int64_t widthTwips, std::int64_t heightTwips);
    // Called when the close box has unloaded the window: the next use loads it afresh.
    std::function<void()> onClosed;

protected:
    // Takes the layout's size where the fonts need more room than the twips give, and the
    // title's where a window manager would otherwise cut the title off.
    void FixSize();
    // The control that has the focus when the window comes up, and the buttons Enter and
    // Escape press; null where there is none.
    virtual QWidget* MainControl() const = 0;
    virtual QPushButton* OkButton() const = 0;
    virtual QPushButton* CancelButton() const = 0;

    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::int64_t widthTwips_;
    std::int64_t heightTwips_;
};

}  // namespace corvelle
