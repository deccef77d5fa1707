/*
 * Lets the user pick a colour, a timer length, a font size or a font in one small window, and
 * leaves the choice as text in pickerResult_. The constructor builds four frames on top of each
 * other, all hidden; ShowFrame reveals one, and the Set functions move its controls to a starting
 * value. Ok and Cancel both end in Finish, which stores the result and hides the window. Gaining
 * activation while visible first marks the result as cancelled, so an answer stands only once
 * Finish has stored it. The arrays indexed by PickerFrame tell which controls belong to the frame
 * shown.
 */
#include "editor/selector_window.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedLayout>
#include <cstdio>

#include "platform/font_families.h"
#include "platform/qt_window_style.h"
#include "platform/seam/message_boxes.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// A twip is 1/1440 inch, so at 96 dots an inch these make 212 by 110 pixels.
constexpr int kWidthTwips = 3180;
constexpr int kHeightTwips = 1650;
constexpr int kColourMax = 255;
constexpr int kColourLargeStep = 20;
constexpr int kSliderLargeStep = 2;
constexpr const char* kCancelDoes = "Closes the picker without inserting anything";
constexpr const char* kFontSampleText = "abcdefghijklmnop ABCDEFGHIJKLMNOP";

// The enum's value is the index into frames_, mainControls_, okButtons_ and cancelButtons_, so a
// new picker needs room in all four.
int Index(PickerFrame frame) {
    return static_cast<int>(frame);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A sunken box on the text background, as a read-only field looks.
QLabel* NewBox(QWidget* parent, const char* name, const QString& text) {
    QLabel* box = NewLabel(parent, name, text);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without the fill the parent's background would show through, and on the colour frame that is
    // the preview.
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Base);
    box->setForegroundRole(QPalette::Text);
    return box;
}

QSlider* NewSlider(QWidget* parent, const char* name, const char* sets, int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setAccessibleName(sets);
    slider->setRange(minimum, maximum);
    slider->setPageStep(kSliderLargeStep);
    slider->setSingleStep(1);
    slider->setValue(minimum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    return slider;
}

// Scale labels under a slider: each stands at its value's share of the way along.
QHBoxLayout* NewScale(QWidget* parent, std::initializer_list<int> marks, int minimum, int maximum) {
    auto* scale = new QHBoxLayout;
    scale->setContentsMargins(0, 0, 0, 0);
    int previous = minimum;
    for (int mark : marks) {
        // The stretch factors are the differences between marks, so the marks must ascend. On a
        // range of 6 to 24, marks 6, 12 and 24 give stretches of 6 and 12, which puts 12 a third
        // of the way along. A mark at the minimum gets no stretch and sits at the left edge.
        if (mark != minimum) scale->addStretch(mark - previous);
        auto* label = new QLabel(QString::number(mark), parent);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        scale->addWidget(label);
        previous = mark;
    }
    if (previous != maximum) scale->addStretch(maximum - previous);
    return scale;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption,
                       const QString& does) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setAccessibleDescription(does);
    // In a dialog an auto-default button takes over the Enter key as soon as it has the focus.
    button->setAutoDefault(false);
    return button;
}

// Ok and Cancel at the bottom right of a frame.
QHBoxLayout* NewButtonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace

// Pads each part to three digits: 255, 128 and 0 give "255.128.000". That is 11 characters and the
// final zero, which fits the buffer as long as the parts stay within 0 to 255, as the colour bars
// keep them.
std::string ColourText(int red, int green, int blue) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d.%03d.%03d", red, green, blue);
    return text;
}

// fonts_ is filled before the body runs, because BuildFontFrame takes the range of its scroll bar
// from the number of fonts.
SelectorWindow::SelectorWindow(std::string& pickerResult, MessageBoxes& boxes)
    : PickerWindow("selector", kWidthTwips, kHeightTwips),
      pickerResult_(pickerResult),
      boxes_(boxes),
      fonts_(FontFamilies()) {
    setWindowTitle(QString());
    auto* stack = new QStackedLayout(this);
    // In the default mode the layout itself decides which page is visible. StackAll leaves that to
    // ShowFrame and Finish, while the frames still share the same place.
    stack->setStackingMode(QStackedLayout::StackAll);
    for (QFrame* frame :
         {BuildColourFrame(), BuildTimerFrame(), BuildSizeFrame(), BuildFontFrame()}) {
        stack->addWidget(frame);
        frame->hide();
    }
    FixSize();
    CentreOnScreen(*this);
}

// Files the frame in frames_ at once, since OnColourChanged looks it up there before
// BuildColourFrame has returned.
QFrame* SelectorWindow::NewFrame(PickerFrame frame, const char* name) {
    auto* widget = new QFrame(this);
    widget->setObjectName(name);
    frames_[Index(frame)] = widget;
    return widget;
}

// The first of controls becomes the frame's main control, so the list must not be empty. Tab goes
// through the controls in the order given, then to Ok and Cancel. Cancel is connected here because
// it does the same on all frames; Ok is left to the builders, as each makes its result in its own
// way.
void SelectorWindow::AddButtons(PickerFrame frame, QPushButton* ok, QPushButton* cancel,
                                std::initializer_list<QWidget*> controls) {
    mainControls_[Index(frame)] = *controls.begin();
    okButtons_[Index(frame)] = ok;
    cancelButtons_[Index(frame)] = cancel;
    QWidget* previous = nullptr;
    for (QWidget* next : controls) {
        if (previous != nullptr) setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { Finish(kPickerCancelled); });
}

QFrame* SelectorWindow::BuildColourFrame() {
    QFrame* frame = NewFrame(PickerFrame::kColour, "Frame1");
    // The frame's background is the preview.
    frame->setAutoFillBackground(true);
    auto* grid = new QGridLayout(frame);
    const char* letters[] = {"R", "G", "B"};
    const char* letterNames[] = {"RedLetter", "GreenLetter", "BlueLetter"};
    const char* barNames[] = {"HScroll1", "HScroll2", "HScroll3"};
    const char* valueNames[] = {"RedValue", "GreenValue", "BlueValue"};
    const char* components[] = {"Red", "Green", "Blue"};
    const QColor letterColours[] = {Qt::red, QColor(0, 128, 0), Qt::blue};
    for (int i = 0; i < 3; ++i) {
        // On a panel of their own, so that each letter stays readable on any preview.
        QLabel* letter = NewLabel(frame, letterNames[i], letters[i]);
        QFont bold = letter->font();
        bold.setBold(true);
        letter->setFont(bold);
        letter->setAlignment(Qt::AlignCenter);
        letter->setFixedWidth(letter->fontMetrics().horizontalAdvance("WW"));
        letter->setAutoFillBackground(true);
        QPalette palette = letter->palette();
        // Child widgets inherit the frame's palette, whose Window colour is the preview. Setting
        // the application's colour on the letter itself keeps it out of that inheritance.
        palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
        palette.setColor(QPalette::WindowText, letterColours[i]);
        letter->setPalette(palette);
        auto* bar = new QScrollBar(Qt::Horizontal, frame);
        bar->setObjectName(barNames[i]);
        bar->setRange(0, kColourMax);
        bar->setPageStep(kColourLargeStep);
        bar->setSingleStep(1);
        // A scroll bar takes no focus by default; without this neither Tab nor the keys handled in
        // eventFilter would reach it.
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setAccessibleName(QStringLiteral("%1 of the colour").arg(components[i]));
        bar->installEventFilter(this);
        connect(bar, &QScrollBar::valueChanged, this, [this] { OnColourChanged(); });
        colourBars_[i] = bar;
        colourValues_[i] = NewBox(frame, valueNames[i], "0");
        colourValues_[i]->setAccessibleName(QStringLiteral("%1 value").arg(components[i]));
        colourValues_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for four digits where the values have at most three, so the bars keep their width
        // as the numbers change.
        colourValues_[i]->setMinimumWidth(
            colourValues_[i]->fontMetrics().horizontalAdvance("0000"));
        grid->addWidget(letter, i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(colourValues_[i], i, 2);
    }
    QPushButton* ok = NewButton(frame, "Command1", "Ok", "Inserts the mixed colour");
    QPushButton* cancel = NewButton(frame, "Command2", "Cancel", kCancelDoes);
    connect(ok, &QPushButton::clicked, this, [this] {
        Finish(
            ColourText(colourBars_[0]->value(), colourBars_[1]->value(), colourBars_[2]->value()));
    });
    AddButtons(PickerFrame::kColour, ok, cancel, {colourBars_[0], colourBars_[1], colourBars_[2]});
    grid->addLayout(NewButtonRow(ok, cancel), 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Must follow the loop, as it reads all three bars and writes all three value boxes. The bars
    // start at 0 and have sent no signal yet, so this call paints the first preview, black.
    OnColourChanged();
    return frame;
}

QFrame* SelectorWindow::BuildTimerFrame() {
    QFrame* frame = NewFrame(PickerFrame::kTimerLength, "Frame2");
    auto* column = new QVBoxLayout(frame);
    auto* heading = new QHBoxLayout;
    heading->addWidget(NewLabel(frame, "TimerLabel", "Timer length in seconds:"));
    timerValue_ = NewLabel(frame, "Label8", "0");
    timerValue_->setAccessibleName("Chosen timer length");
    heading->addWidget(timerValue_);
    heading->addStretch(1);
    column->addLayout(heading);
    timerSlider_ =
        NewSlider(frame, "Slider1", "Timer length in seconds", kTimerLengthMin, kTimerLengthMax);
    connect(timerSlider_, &QSlider::valueChanged, this,
            [this](int value) { timerValue_->setText(QString::number(value)); });
    column->addWidget(timerSlider_);
    column->addLayout(NewScale(frame, {0, 5, 10}, kTimerLengthMin, kTimerLengthMax));
    QPushButton* ok = NewButton(frame, "Command4", "Ok", "Inserts the timer length");
    QPushButton* cancel = NewButton(frame, "Command3", "Cancel", kCancelDoes);
    // The result is the slider's position in plain digits without padding: 7 gives "7".
    connect(ok, &QPushButton::clicked, this,
            [this] { Finish(std::to_string(timerSlider_->value())); });
    AddButtons(PickerFrame::kTimerLength, ok, cancel, {timerSlider_});
    column->addLayout(NewButtonRow(ok, cancel));
    return frame;
}

QFrame* SelectorWindow::BuildSizeFrame() {
    QFrame* frame = NewFrame(PickerFrame::kFontSize, "Frame3");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(NewLabel(frame, "SizeLabel", "Font size:"), 0, 0);
    sizeSlider_ = NewSlider(frame, "Slider2", "Font size in points", kFontSizeMin, kFontSizeMax);
    grid->addWidget(sizeSlider_, 1, 0);
    grid->addLayout(NewScale(frame, {6, 12, 24}, kFontSizeMin, kFontSizeMax), 2, 0);
    // Room for the largest sample, so that the window keeps its size as the slider moves.
    sizeSample_ = NewBox(frame, "Label16", "0");
    sizeSample_->setAccessibleName("Font size sample");
    sizeSample_->setAlignment(Qt::AlignCenter);
    // Measured on a copy of the font, so the label keeps its own until the slider moves.
    QFont largest = sizeSample_->font();
    largest.setPointSize(kFontSizeMax);
    const QFontMetrics metrics(largest);
    sizeSample_->setFixedSize(metrics.horizontalAdvance("000"), metrics.height() + 4);
    grid->addWidget(sizeSample_, 0, 1, 3, 1);
    connect(sizeSlider_, &QSlider::valueChanged, this, [this](int value) {
        QFont font = sizeSample_->font();
        font.setPointSize(value);
        sizeSample_->setFont(font);
        sizeSample_->setText(QString::number(value));
    });
    QPushButton* ok = NewButton(frame, "Command5", "Ok", "Inserts the font size");
    QPushButton* cancel = NewButton(frame, "Command6", "Cancel", kCancelDoes);
    connect(ok, &QPushButton::clicked, this,
            [this] { Finish(std::to_string(sizeSlider_->value())); });
    AddButtons(PickerFrame::kFontSize, ok, cancel, {sizeSlider_});
    grid->addLayout(NewButtonRow(ok, cancel), 3, 0, 1, 2);
    return frame;
}

QFrame* SelectorWindow::BuildFontFrame() {
    QFrame* frame = NewFrame(PickerFrame::kFontType, "Frame4");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(NewLabel(frame, "FontLabel", "Font type:"), 0, 0);
    fontName_ = NewBox(frame, "Label19", QString());
    fontName_->setAccessibleName("Chosen font type");
    // Fixed colours, so the name is black on white under a dark palette too.
    QPalette white = fontName_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    fontName_->setPalette(white);
    // The label's own width is ignored in the layout, so a long font name is cut off instead of
    // widening the window.
    fontName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(fontName_, 1, 0);
    fontSpin_ = new QScrollBar(Qt::Vertical, frame);
    fontSpin_->setObjectName("VScroll1");
    // Position 0 stands for no font and position n for fonts_[n - 1], hence a maximum equal to the
    // count: three fonts give 0 to 3.
    fontSpin_->setRange(0, static_cast<int>(fonts_.size()));
    fontSpin_->setPageStep(1);
    fontSpin_->setFocusPolicy(Qt::StrongFocus);
    fontSpin_->setAccessibleName("Font type");
    // Tall enough for both arrows and a little of the track between them.
    fontSpin_->setFixedHeight(
        std::max(fontName_->sizeHint().height(), 3 * fontSpin_->sizeHint().width()));
    connect(fontSpin_, &QScrollBar::valueChanged, this,
            [this](int position) { OnFontPositionChanged(position); });
    grid->addWidget(fontSpin_, 0, 1, 2, 1, Qt::AlignBottom);
    // The sample is wider than the window: its box clips it and keeps its border.
    auto* sampleBox = new QFrame(frame);
    sampleBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* sampleLayout = new QHBoxLayout(sampleBox);
    sampleLayout->setContentsMargins(2, 1, 2, 1);
    fontSample_ = NewLabel(sampleBox, "Label17", kFontSampleText);
    // Ignoring the text's width is what lets the box be narrower than the sample.
    fontSample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sampleLayout->addWidget(fontSample_);
    grid->addWidget(sampleBox, 2, 0, 1, 2);
    QPushButton* ok = NewButton(frame, "Command8", "Ok", "Inserts the font type");
    QPushButton* cancel = NewButton(frame, "Command7", "Cancel", kCancelDoes);
    connect(ok, &QPushButton::clicked, this, [this] { OkFontType(); });
    AddButtons(PickerFrame::kFontType, ok, cancel, {fontSpin_});
    grid->addLayout(NewButtonRow(ok, cancel), 3, 0, 1, 2);
    return frame;
}

// shown_ also decides what MainControl, OkButton and CancelButton return, so this has to run
// before they are asked about a new frame.
void SelectorWindow::ShowFrame(PickerFrame frame) {
    shown_ = frame;
    for (QFrame* each : frames_) each->setVisible(each == Frame(frame));
}

QFrame* SelectorWindow::Frame(PickerFrame frame) const {
    return frames_[Index(frame)];
}

// The bars hold values to their range, so 300 becomes 255 and -5 becomes 0. Preview and numbers
// follow through valueChanged.
void SelectorWindow::SetColour(int red, int green, int blue) {
    colourBars_[0]->setValue(red);
    colourBars_[1]->setValue(green);
    colourBars_[2]->setValue(blue);
}

// A value outside the slider's range is pulled to the nearer end, and the label follows through
// valueChanged.
void SelectorWindow::SetTimerLength(int seconds) {
    timerSlider_->setValue(seconds);
}

void SelectorWindow::SetFontSize(int points) {
    sizeSlider_->setValue(points);
}

// An exact match wins even over an earlier name that differs only in case; failing that, the first
// match without regard to case is taken. The bar moves to the index plus one, so the first font is
// position 1. An unknown name returns false and leaves the bar where it was.
bool SelectorWindow::SetFontName(const QString& name) {
    qsizetype found = fonts_.indexOf(name);
    for (qsizetype i = 0; found < 0 && i < fonts_.size(); ++i) {
        if (fonts_[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
    }
    if (found < 0) return false;
    fontSpin_->setValue(static_cast<int>(found) + 1);
    return true;
}

// Works from all three bars, whichever one moved, so preview and numbers are brought into line
// together.
void SelectorWindow::OnColourChanged() {
    QPalette palette = frames_[Index(PickerFrame::kColour)]->palette();
    palette.setColor(QPalette::Window, QColor(colourBars_[0]->value(), colourBars_[1]->value(),
                                              colourBars_[2]->value()));
    frames_[Index(PickerFrame::kColour)]->setPalette(palette);
    for (int i = 0; i < 3; ++i) colourValues_[i]->setText(QString::number(colourBars_[i]->value()));
}

void SelectorWindow::OnFontPositionChanged(int position) {
    // Position 0 means no font; moving onto it lands on the first font instead.
    if (position == 0 && fontSpin_->maximum() >= 1) {
        fontSpin_->setValue(1);
        return;
    }
    const QString name =
        position >= 1 && position <= fonts_.size() ? fonts_[position - 1] : QString();
    fontName_->setText(name);
    QFont sample = fontSample_->font();
    sample.setFamily(name);
    fontSample_->setFont(sample);
}

// The bar still stands at 0 when no font has been picked or there are none. The message then
// appears and the picker stays open, since Finish is not reached.
void SelectorWindow::OkFontType() {
    const int position = fontSpin_->value();
    if (position < 1 || position > fonts_.size()) {
        boxes_.MsgBox("Please select a font.", box::kOk, kAppTitle);
        return;
    }
    Finish(FromQString(fonts_[position - 1]));
}

// The result is stored before the window hides, so code that reacts to the hiding finds it in
// place. Hiding the frames as well leaves none showing until the next ShowFrame.
void SelectorWindow::Finish(const std::string& result) {
    pickerResult_ = result;
    setWindowTitle(QString());
    for (QFrame* frame : frames_) frame->hide();
    hide();
}

void SelectorWindow::changeEvent(QEvent* event) {
    PickerWindow::changeEvent(event);
    // A window manager may report the activation only after the picker was answered and hidden;
    // that late activation must not turn the answer into Cancel.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        OnActivated();
    }
}

// A horizontal scroll bar takes Right and Page Up as steps back; on the colour bars they step
// forward, as the right arrow does for the mouse and as on the sliders.
bool SelectorWindow::eventFilter(QObject* watched, QEvent* event) {
    // BuildColourFrame installs this filter on the three colour bars; anything that is not a
    // scroll bar goes to the base class.
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr || event->type() != QEvent::KeyPress) {
        return PickerWindow::eventFilter(watched, event);
    }
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Right:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_Left:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        default:
            return PickerWindow::eventFilter(watched, event);
    }
    // Moves within the bar's range and sends valueChanged as usual: from 100, Right gives 101,
    // Page Up 120 and Page Down 80, while Page Up from 250 stops at 255. Returning true keeps the
    // bar from handling the same key a second time in its own direction.
    bar->triggerAction(action);
    return true;
}

// Answers for the frame last given to ShowFrame, also after Finish has hidden it, because shown_
// is not reset.
QWidget* SelectorWindow::MainControl() const {
    return mainControls_[Index(shown_)];
}

QPushButton* SelectorWindow::OkButton() const {
    return okButtons_[Index(shown_)];
}

QPushButton* SelectorWindow::CancelButton() const {
    return cancelButtons_[Index(shown_)];
}

// Starts the answer as cancelled, so a picker left without Finish reads as Cancel. It runs again
// whenever the visible window regains activation, which also centres it anew; the controls keep
// their values.
void SelectorWindow::OnActivated() {
    CentreOnScreen(*this);
    fontSpin_->setMaximum(static_cast<int>(fonts_.size()));
    pickerResult_ = kPickerCancelled;
}

}  // namespace corvelle
