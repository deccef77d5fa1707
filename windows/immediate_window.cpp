/*
 * Runs single script lines typed by the user in a small tool window, using the same engine context
 * as a full run. Enter or the Run Line button leads to RunLine, which hands the text to the
 * executor through the shared run state and then takes the keyboard back. A line that waits keeps
 * handling events, so the window can be closed, or another line started, before the first one
 * returns. A closed window therefore deletes itself once no line is running in it. The host
 * forgets a window as soon as it closes, so the next Open builds a new one.
 */
#include "windows/immediate_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include "engine/line_executor.h"
#include "engine/run_debugger.h"
#include "platform/qt_key_codes.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

constexpr int kClientWidth = 6750;
constexpr int kClientHeight = 750;
constexpr int kIconSize = 32;
constexpr int kAnimationMs = 100;
const QColor kBackground(0xC0, 0xC0, 0xC0);

struct TwipBox {
    int left, top, width, height;
};
constexpr TwipBox kText1{0, 0, 6735, 345};
// The buttons share a strip 15 twips wide: Command1 ends at 4470 + 1155 = 5625 and Command2 starts
// at 5610.
constexpr TwipBox kCommand1{4470, 360, 1155, 405};
constexpr TwipBox kCommand2{5610, 360, 1155, 405};

void Place(QWidget& control, const TwipBox& box) {
    control.setGeometry(TwipsToPixels(box.left), TwipsToPixels(box.top), TwipsToPixels(box.width),
                        TwipsToPixels(box.height));
}

QPainterPath TriangleOutline() {
    QPainterPath path;
    path.moveTo(7, 4);
    path.lineTo(28, 16);
    path.lineTo(7, 28);
    path.closeSubpath();
    return path;
}

// The stretch of the outline from fraction start on, wrapping past the starting corner.
QPainterPath OutlineStretch(const QPainterPath& outline, double start, double length) {
    constexpr int kSteps = 12;
    QPainterPath stretch;
    for (int i = 0; i <= kSteps; ++i) {
        double t = start + length * i / kSteps;
        // pointAtPercent takes fractions from 0 to 1. A start of 0.95 with a length of 0.1 ends at
        // 1.05, which becomes 0.05.
        if (t >= 1.0) t -= 1.0;
        const QPointF point = outline.pointAtPercent(t);
        if (i == 0) {
            stretch.moveTo(point);
        } else {
            stretch.lineTo(point);
        }
    }
    return stretch;
}

}  // namespace

QPixmap ImmediateIconFrame(int index) {
    QPixmap frame(kIconSize, kIconSize);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = TriangleOutline();
    // A dark rim keeps the white outline visible on light title bars.
    painter.strokePath(outline,
                       QPen(QColor(64, 64, 64), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two pixels of white over four of dark leave a one-pixel rim on each side; the reverse order
    // would bury the white.
    painter.strokePath(outline, QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The cast keeps this from being an integer division, which would give 0 for each frame. The
    // red stretch covers 0.6 of the step between two frames' starts.
    const double start = static_cast<double>(index % kIconFrames) / kIconFrames;
    painter.strokePath(OutlineStretch(outline, start, 0.6 / kIconFrames),
                       QPen(Qt::red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return frame;
}

ImmediateWindow::ImmediateWindow(EngineContext& ctx, QWidget* mainWindow,
                                 OutputChanges outputChanges)
    : QWidget(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx),
      outputChanges_(std::move(outputChanges)),
      text1_(new QLineEdit(this)),
      command1_(new QPushButton("Run Line", this)),
      command2_(new QPushButton("&Close", this)),
      timer1_(new QTimer(this)) {
    setObjectName("Immediate");
    setWindowTitle("Immediate");
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    BuildControls();
    setWindowIcon(ImmediateIconFrame(iconFrame_));
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(kAnimationMs);
    connect(timer1_, &QTimer::timeout, this, &ImmediateWindow::AdvanceIcon);
    timer1_->start();
    if (mainWindow != nullptr) PlaceBelow(*mainWindow);
}

void ImmediateWindow::BuildControls() {
    text1_->setObjectName("Text1");
    Place(*text1_, kText1);
    // The filter sees the keys before the line edit acts on them.
    text1_->installEventFilter(this);
    command1_->setObjectName("Command1");
    Place(*command1_, kCommand1);
    connect(command1_, &QPushButton::clicked, this, &ImmediateWindow::RunLine);
    command2_->setObjectName("Command2");
    Place(*command2_, kCommand2);
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    text1_->setFocus();
}

void ImmediateWindow::PlaceBelow(const QWidget& mainWindow) {
    const QRect frame = mainWindow.frameGeometry();
    // The first row under the frame: a top of 100 and a height of 300 give 400, where
    // QRect::bottom() would give 399.
    move(frame.left(), frame.top() + frame.height());
}

void ImmediateWindow::RunLine() {
    history_.Add(text1_->text());
    ctx_.run.currentLine = FromQString(text1_->text());
    const std::size_t changesBefore = outputChanges_ ? outputChanges_() : 0;
    // A count, not a flag, because calls can nest: with two lines running, the inner return leaves
    // 1, and the window must outlive the outer call too.
    ++linesRunning_;
    {
        // A line typed here is no line of a run paused or waiting meanwhile: what it reports
        // is not that run's problem.
        RunDebugger* const debugger = std::exchange(ctx_.debugger, nullptr);
        ExecuteLine(ctx_);
        // In a nested call the inner one saves and restores null, and the outer one puts the real
        // debugger back.
        ctx_.debugger = debugger;
    }
    --linesRunning_;
    // Closed while the line ran: skip taking the focus, and let the outermost call schedule the
    // deletion that closeEvent left undone.
    if (closed_) {
        if (linesRunning_ == 0) deleteLater();
        return;
    }
    activateWindow();
    text1_->setFocus();
    text1_->selectAll();
    TellOfHiddenOutput(changesBefore);
}

void ImmediateWindow::TellOfHiddenOutput(std::size_t changesBefore) {
    const bool unseen =
        outputChanges_ && outputChanges_() != changesBefore && !ctx_.output.IsVisible();
    // Clearing the tip keeps an earlier line's note from staying on after a line with nothing
    // hidden to report.
    if (!unseen) {
        text1_->setToolTip({});
        return;
    }
    const QString note = "Its output went to the output window, which is hidden.";
    text1_->setToolTip(note);
    QToolTip::showText(text1_->mapToGlobal(QPoint(0, text1_->height())), note, text1_);
}

void ImmediateWindow::AdvanceIcon() {
    ++iconFrame_;
    if (iconFrame_ == kIconFrames) iconFrame_ = 0;
    setWindowIcon(ImmediateIconFrame(iconFrame_));
}

// Returning true keeps a key from the line edit. Up and Down are swallowed even when the history
// has no line to give, and the text then stays as it is.
bool ImmediateWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text1_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
        const std::optional<QString> line =
            key.key() == Qt::Key_Up ? history_.Older(text1_->text()) : history_.Newer();
        if (line) text1_->setText(*line);
        return true;
    }
    switch (KeyCharCode(key)) {
        case kEnterCode:
            RunLine();
            return true;
        case kEscapeCode:
            text1_->clear();
            return true;
        default:
            return false;
    }
}

void ImmediateWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A repeated close must not emit closed or schedule the deletion again.
    if (closed_) return;
    closed_ = true;
    timer1_->stop();
    emit closed();
    if (linesRunning_ == 0) deleteLater();
}

ImmediateWindowHost::ImmediateWindowHost(EngineContext& ctx, QWidget* mainWindow,
                                         ImmediateWindow::OutputChanges outputChanges)
    : ctx_(ctx), mainWindow_(mainWindow), outputChanges_(std::move(outputChanges)) {}

ImmediateWindowHost::~ImmediateWindowHost() {
    // Null when no window is open, which delete accepts; a window already closed is no longer held
    // here and sees to its own deletion.
    delete window_.data();
}

void ImmediateWindowHost::Open() {
    if (!window_) {
        window_ = new ImmediateWindow(ctx_, mainWindow_, outputChanges_);
        // Clearing at the close, not at the deletion, lets Open make a new window while the old
        // one still finishes its line.
        QObject::connect(window_, &ImmediateWindow::closed, window_, [this] { window_.clear(); });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace corvelle
