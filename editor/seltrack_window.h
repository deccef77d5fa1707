#pragma once
#include <string>

#include "editor/picker_window.h"

class QPushButton;
class QSlider;

namespace corvelle {

// seltrackFRM: picks a track of the audio CD with a slider; Accept writes the track number.
class TrackPickerWindow : public PickerWindow {
    Q_OBJECT
public:
    explicit TrackPickerWindow(std::string& pickerResult);
    // Sets the slider's maximum and enables the slider and Accept.
    void Prepare(int maximum);
    QSlider* SelTrack() const { return slider_; }

protected:
    QWidget* MainControl() const override;
    QPushButton* OkButton() const override;
    QPushButton* CancelButton() const override;

private:
    void Finish(const std::string& result);

    std::string& pickerResult_;
    QSlider* slider_;
    QPushButton* accept_;
    QPushButton* cancel_;
};

}  // namespace corvelle
