#pragma once
#include <memory>
#include <string>

#include "editor/pickers.h"

class QWidget;

namespace corvelle {

class MessageBoxes;
class SelectorWindow;
class TrackPickerWindow;

// The picker windows, each loaded on first use and then only hidden; a window closed by its
// close box is loaded afresh, with every control at its starting value, the next time.
class QtPickers : public Pickers {
public:
    // owner, when given, keeps the pickers above it, so a click on it cannot bury a picker
    // that an insert is still waiting for.
    QtPickers(std::string& pickerResult, MessageBoxes& boxes, QWidget* owner = nullptr);
    ~QtPickers() override;

    void ShowSelector(const std::string& caption, PickerFrame frame) override;
    bool SelectorVisible() override;
    void SetColour(int red, int green, int blue) override;
    void SetTimerLength(int seconds) override;
    void SetFontSize(int points) override;
    bool SetFontName(const std::string& name) override;
    void LoadTrackPicker() override;
    void PrepareTrackPicker(int maximum) override;
    void SetTrackPosition(int position) override;
    void ShowTrackPicker() override;
    bool TrackPickerVisible() override;

    // The windows, loading them when they are not loaded.
    SelectorWindow& Selector();
    TrackPickerWindow& TrackPicker();
    // The loaded windows, or nullptr.
    SelectorWindow* LoadedSelector() const;
    TrackPickerWindow* LoadedTrackPicker() const;

private:
    void Present(QWidget& window) const;

    std::string& pickerResult_;
    MessageBoxes& boxes_;
    QWidget* owner_;
    std::unique_ptr<SelectorWindow> selector_;
    std::unique_ptr<TrackPickerWindow> trackPicker_;
    bool selectorUnloaded_ = false;
    bool trackPickerUnloaded_ = false;
};

}  // namespace corvelle
