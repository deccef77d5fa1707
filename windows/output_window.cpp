/*
 * Shows script output in a list above a status line, and turns keys, clicks, timer ticks and
 * closing into the callbacks of one ScriptWindowEvents. The host owns those callbacks while the
 * window and its list keep references to them, so the host must outlive both. Writing or styling
 * through the host creates the window when there is none; Clear, Hide and stopping the timer do
 * not. Closing stops the timer, lets the host drop its pointer, and then runs the caller's own
 * onClosed.
 */
#include "windows/output_window.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt_colour.h"
#include "platform/qt_key_codes.h"
#include "platform/qt_window_style.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

// Sizes in twips, 1440 to the inch: at 96 pixels per inch 9870 by 5790 is 658 by 386 pixels, and
// the list's 5520 is 368, which leaves 18 for the status bar.
constexpr int kWindowWidth = 9870;
constexpr int kWindowHeight = 5790;
constexpr int kListHeight = 5520;

}  // namespace

OutputList::OutputList(const ScriptWindowEvents& events, QWidget* parent)
    : QListView(parent), events_(events), items_(this) {
    setModel(&items_);
    // Lets the view measure one row and reuse its height, so a long list need not be measured row
    // by row.
    setUniformItemSizes(true);
}

void OutputList::SetCurrentRow(int row) {
    selectionModel()->setCurrentIndex(items_.index(row), QItemSelectionModel::ClearAndSelect);
}

void OutputList::keyPressEvent(QKeyEvent* event) {
    // A callback may be unset, and calling an empty std::function throws, hence the test before
    // each call.
    if (events_.onKey) events_.onKey(KeyCharCode(*event));
    // A key that moves the selection clicks the list as well.
    const int before = CurrentRow();
    QListView::keyPressEvent(event);
    if (CurrentRow() != before && events_.onContinue) events_.onContinue();
}

void OutputList::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    // Remembered so that a release counts as a click only when the left press also began in this
    // list.
    leftPressed_ = event->button() == Qt::LeftButton;
}

void OutputList::mouseReleaseEvent(QMouseEvent* event) {
    // The view's own release clears the selection after a press below the items.
    QListView::mouseReleaseEvent(event);
    const bool click = leftPressed_ && event->button() == Qt::LeftButton;
    leftPressed_ = false;
    if (!click) return;
    // Counts announced rows only, so an item still waiting for its flush cannot be selected here.
    const int rows = items_.rowCount();
    if (rows > 0 && !indexAt(event->position().toPoint()).isValid()) SetCurrentRow(rows - 1);
    if (events_.onContinue) events_.onContinue();
}

// The label takes the status bar as its parent, so statusBar_ must stay declared before
// statusText_.
OutputWindow::OutputWindow(const ScriptWindowEvents& events)
    : QWidget(nullptr, kFixedWindowFlags),
      events_(events),
      list_(new OutputList(events, this)),
      statusBar_(new QStatusBar(this)),
      statusText_(new QLabel(statusBar_)),
      timer_(new QTimer(this)) {
    setObjectName("output");
    setAttribute(Qt::WA_DeleteOnClose);
    SetExactTitle(*this, QString());
    list_->setObjectName("List1");
    list_->setFrameShape(QFrame::NoFrame);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    list_->setPalette(palette);
    statusBar_->setObjectName("StatusBar1");
    UseFramelessStatusBar(*statusBar_);
    statusText_->setObjectName("StatusText");
    statusBar_->addWidget(statusText_, 1);
    timer_->setObjectName("Timer1");
    timer_->setInterval(1000);
    // A coarse timer may tick up to 5 % early or late: a TIMER of a minute would be off by seconds.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (events_.onTick) events_.onTick();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_);
    layout->addWidget(statusBar_);
    list_->setMinimumHeight(TwipsToPixels(kListHeight));
    setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
    CentreOnScreen(*this);
}

void OutputWindow::ShowFullScreen() {
    // The window's fixed size gives way to the screen's.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without a window manager full screen alone keeps the old size.
    if (const QScreen* shown = screen()) setGeometry(shown->geometry());
    showFullScreen();
}

void OutputWindow::closeEvent(QCloseEvent* event) {
    // Deletion on close waits for the event loop, so a running timer could still tick after the
    // window has closed.
    timer_->stop();
    event->accept();
    if (events_.onClosed) events_.onClosed();
}

OutputWindowHost::OutputWindowHost(ScriptWindowEvents events) : events_(std::move(events)) {
    // The host learns of the closing before the clean-up runs, so the clean-up does not
    // reach for the window that is going.
    auto closed = events_.onClosed;
    events_.onClosed = [this, closed] {
        // Qt hides a closing window only after its close event returns; hiding it here takes it
        // off the screen before the clean-up starts.
        if (window_) window_->hide();
        window_.clear();
        if (closed) closed();
    };
}

OutputWindowHost::~OutputWindowHost() {
    // The window has no parent, so the host deletes it. This sends it no close event, so onClosed
    // does not run.
    delete window_.data();
}

OutputWindow& OutputWindowHost::Ensure() {
    // A new window starts hidden, with the default title, font and colours: settings made on a
    // closed one are not carried over.
    if (!window_) window_ = new OutputWindow(events_);
    return *window_;
}

OutputWindow* OutputWindowHost::Window() {
    // Items appended in the current event pass are not rows yet, and a caller reading the list
    // would miss them.
    if (window_) window_->List1()->Items().Flush();
    return window_;
}

void OutputWindowHost::Append(std::string_view item) {
    ++itemChanges_;
    Ensure().List1()->Items().Append(item);
}

void OutputWindowHost::Clear() {
    // Counted even when there is no window or the list is already empty.
    ++itemChanges_;
    if (window_) window_->List1()->Items().Clear();
}

void OutputWindowHost::SetTitle(const std::string& title) {
    SetExactTitle(Ensure(), ToQString(title));
}

void OutputWindowHost::SetStatus(const std::string& text) {
    Ensure().StatusText()->setText(ToQString(text));
}

void OutputWindowHost::SetFontSize(double points) {
    QListView* list = Ensure().List1();
    // Changes a copy of the current font, so the family set earlier survives a new size, and the
    // size a new family.
    QFont font = list->font();
    font.setPointSizeF(points);
    list->setFont(font);
}

void OutputWindowHost::SetFontName(const std::string& name) {
    QListView* list = Ensure().List1();
    QFont font = list->font();
    font.setFamilies({ToQString(name)});
    list->setFont(font);
}

void OutputWindowHost::SetListColour(QPalette::ColorRole role, ColourValue colour) {
    QListView* list = Ensure().List1();
    QPalette palette = list->palette();
    palette.setColor(role, ToQColor(colour));
    list->setPalette(palette);
}

void OutputWindowHost::SetForeColour(ColourValue colour) {
    SetListColour(QPalette::Text, colour);
}

void OutputWindowHost::SetBackColour(ColourValue colour) {
    SetListColour(QPalette::Base, colour);
}

void OutputWindowHost::Show() {
    OutputWindow& window = Ensure();
    // Read at each Show, so a change of the flag does not affect a window already on screen until
    // the next call.
    if (fullScreen_) {
        window.ShowFullScreen();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

void OutputWindowHost::Hide() {
    if (window_) window_->hide();
}

bool OutputWindowHost::IsVisible() {
    return window_ && window_->isVisible();
}

void OutputWindowHost::SetTimerEnabled(bool enabled) {
    if (enabled) {
        // Starting a timer that already runs restarts its interval, so the next tick is a full
        // second away.
        Ensure().Timer1()->start();
    } else if (window_) {
        window_->Timer1()->stop();
    }
}

}  // namespace corvelle
