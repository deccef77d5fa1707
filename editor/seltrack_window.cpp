/*
 * Lets the user choose a track with a slider and hands the choice back as text in a string that
 * the caller owns. The constructor leaves the slider and Accept disabled, so Prepare has to run
 * before a track can be accepted. Both buttons go through Finish, which writes the result and
 * hides the window. That string is held by reference and must outlive the window.
 */
#include "editor/seltrack_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/pickers.h"
#include "platform/qt_window_style.h"

namespace corvelle {

namespace {

constexpr int kWidthTwips = 3465;
constexpr int kHeightTwips = 1305;
constexpr int kLargeStep = 5;

// Slider positions count from 0 and tracks from 1: position 0 reads "Track: 1".
QString TrackCaption(int position) {
    return QStringLiteral("Track: %1").arg(position + 1);
}

}  // namespace

TrackPickerWindow::TrackPickerWindow(std::string& pickerResult)
    : PickerWindow("seltrackFRM", kWidthTwips, kHeightTwips),
      pickerResult_(pickerResult),
      slider_(new QSlider(Qt::Horizontal, this)),
      accept_(new QPushButton("&Accept", this)),
      cancel_(new QPushButton("&Cancel", this)) {
    // Set by hand, because the slider already stands at 0 and valueChanged does not fire for it.
    setWindowTitle(TrackCaption(0));
    slider_->setObjectName("SelTrack");
    slider_->setRange(0, 0);
    slider_->setPageStep(kLargeStep);
    slider_->setSingleStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setEnabled(false);
    slider_->setAccessibleName("Track of the audio CD");
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { setWindowTitle(TrackCaption(value)); });
    accept_->setObjectName("Command1");
    accept_->setEnabled(false);
    accept_->setAccessibleName("Accept");
    accept_->setAccessibleDescription("Inserts the chosen track");
    // The same step of 1 as in the caption: position 4 writes "5".
    connect(accept_, &QPushButton::clicked, this,
            [this] { Finish(std::to_string(slider_->value() + 1)); });
    cancel_->setObjectName("Command2");
    cancel_->setAccessibleName("Cancel");
    cancel_->setAccessibleDescription("Closes the picker without inserting anything");
    connect(cancel_, &QPushButton::clicked, this, [this] { Finish(kPickerCancelled); });
    setTabOrder(slider_, accept_);
    setTabOrder(accept_, cancel_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(slider_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    FixSize();
    CentreOnScreen(*this);
    pickerResult_ = kPickerCancelled;
}

// The maximum is a slider position, not a track count: 11 allows tracks 1 to 12.
void TrackPickerWindow::Prepare(int maximum) {
    slider_->setMaximum(maximum);
    slider_->setEnabled(true);
    accept_->setEnabled(true);
}

QWidget* TrackPickerWindow::MainControl() const {
    return slider_;
}

QPushButton* TrackPickerWindow::OkButton() const {
    return accept_;
}

QPushButton* TrackPickerWindow::CancelButton() const {
    return cancel_;
}

void TrackPickerWindow::Finish(const std::string& result) {
    pickerResult_ = result;
    hide();
}

}  // namespace corvelle
