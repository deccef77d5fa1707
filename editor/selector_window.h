#pragma once
#include <QStringList>
#include <functional>
#include <string>

#include "editor/picker_window.h"
#include "editor/pickers.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

namespace corvelle {

class MessageBoxes;

// selector: one small tool window with four frames, a colour mixer, a timer length, a font
// size and a font type. Its buttons write pickerResult and hide the window.
class SelectorWindow : public PickerWindow {
    Q_OBJECT
public:
    SelectorWindow(std::string& pickerResult, MessageBoxes& boxes);

    // Makes one frame visible (the others hidden).
    void ShowFrame(PickerFrame frame);
    QFrame* Frame(PickerFrame frame) const;
    // Presets of the controls.
    void SetColour(int red, int green, int blue);
    void SetTimerLength(int seconds);
    void SetFontSize(int points);
    bool SetFontName(const QString& name);
    // The font list the font type frame walks through.
    const QStringList& Fonts() const { return fonts_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* MainControl() const override;
    QPushButton* OkButton() const override;
    QPushButton* CancelButton() const override;

private:
    QFrame* BuildColourFrame();
    QFrame* BuildTimerFrame();
    QFrame* BuildSizeFrame();
    QFrame* BuildFontFrame();
    QFrame* NewFrame(PickerFrame frame, const char* name);
    // Puts the frame's buttons in after its main controls, in the tab order too.
    void AddButtons(PickerFrame frame, QPushButton* ok, QPushButton* cancel,
                    std::initializer_list<QWidget*> controls);
    void OnColourChanged();
    void OnFontPositionChanged(int position);
    void OkFontType();
    // Ok writes the value, Cancel kPickerCancelled; both then put the frame away.
    void Finish(const std::string& result);
    void OnActivated();

    std::string& pickerResult_;
    MessageBoxes& boxes_;
    QStringList fonts_;
    QFrame* frames_[4] = {};
    QWidget* mainControls_[4] = {};
    QPushButton* okButtons_[4] = {};
    QPushButton* cancelButtons_[4] = {};
    PickerFrame shown_ = PickerFrame::kColour;
    QScrollBar* colourBars_[3] = {};
    QLabel* colourValues_[3] = {};
    QSlider* timerSlider_ = nullptr;
    QLabel* timerValue_ = nullptr;
    QSlider* sizeSlider_ = nullptr;
    QLabel* sizeSample_ = nullptr;
    QScrollBar* fontSpin_ = nullptr;
    QLabel* fontName_ = nullptr;
    QLabel* fontSample_ = nullptr;
};

// The colour text of the picker: three digits a component, joined by ".".
std::string ColourText(int red, int green, int blue);

}  // namespace corvelle
