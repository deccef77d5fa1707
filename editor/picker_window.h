#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

namespace corvelle {

// What both picker windows share: a fixed tool window without minimise and maximise buttons,
// kept out of the task bar, that centres itself on the screen and counts its close box as
// unloading it.
class PickerWindow : public QWidget {
    Q_OBJECT
public:
    PickerWindow(const char* name, std::int64_t widthTwips, std::int64_t heightTwips);
    // Called when the close box has unloaded the window: the next use loads it afresh.
    std::function<void()> onClosed;

protected:
    // Takes the layout's size where the fonts need more room than the twips give.
    void FixSize();
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::int64_t widthTwips_;
    std::int64_t heightTwips_;
};

}  // namespace corvelle
