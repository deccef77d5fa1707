/*
 * Creates the picker windows on demand and passes each Pickers call to the right one. Presets and
 * show calls go through Selector or TrackPicker, which load a missing window; the visibility
 * queries use LoadedSelector and LoadedTrackPicker, which never load one. A close box only raises
 * a flag, so the closed window object stays in its pointer until the next load replaces it.
 */
#include "editor/qt_pickers.h"

#include <QSlider>
#include <QWindow>

#include "editor/selector_window.h"
#include "editor/seltrack_window.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Loads the window on first use and again after its close box unloaded it. The old window is
// deleted here, outside its own event handlers.
template <typename Window, typename Make>
Window& Loaded(std::unique_ptr<Window>& window, bool& unloaded, std::string& pickerResult,
               Make make) {
    if (window && !unloaded) return *window;
    window.reset();
    unloaded = false;
    window = make();
    // The callback holds references to the flag and the result string, so both must be alive
    // whenever the window is closed. It only marks the window, whose closeEvent is still running
    // at this point.
    window->onClosed = [&unloaded, &pickerResult] {
        // Closing counts as Cancel.
        pickerResult = kPickerCancelled;
        unloaded = true;
    };
    return *window;
}

}  // namespace

QtPickers::QtPickers(std::string& pickerResult, MessageBoxes& boxes, QWidget* owner)
    : pickerResult_(pickerResult), boxes_(boxes), owner_(owner) {}

void QtPickers::Present(QWidget& window) const {
    if (owner_ != nullptr) {
        // Reloaded windows are new native windows, so the owner is set at every showing.
        window.winId();
        owner_->winId();
        // winId has made both native windows by now; before that windowHandle can be null.
        // PickerWindow::hideEvent later activates this same transient parent.
        window.windowHandle()->setTransientParent(owner_->windowHandle());
    }
    window.show();
    window.raise();
    window.activateWindow();
}

// Defined here because unique_ptr needs the complete window classes to delete them.
QtPickers::~QtPickers() = default;

SelectorWindow& QtPickers::Selector() {
    return Loaded(selector_, selectorUnloaded_, pickerResult_,
                  [this] { return std::make_unique<SelectorWindow>(pickerResult_, boxes_); });
}

TrackPickerWindow& QtPickers::TrackPicker() {
    return Loaded(trackPicker_, trackPickerUnloaded_, pickerResult_,
                  [this] { return std::make_unique<TrackPickerWindow>(pickerResult_); });
}

SelectorWindow* QtPickers::LoadedSelector() const {
    // selector_ alone does not tell: after a close it still points to the old window.
    return selectorUnloaded_ ? nullptr : selector_.get();
}

TrackPickerWindow* QtPickers::LoadedTrackPicker() const {
    return trackPickerUnloaded_ ? nullptr : trackPicker_.get();
}

void QtPickers::ShowSelector(const std::string& caption, PickerFrame frame) {
    SelectorWindow& window = Selector();
    window.setWindowTitle(ToQString(caption));
    window.ShowFrame(frame);
    Present(window);
}

bool QtPickers::SelectorVisible() {
    return LoadedSelector() != nullptr && selector_->isVisible();
}

void QtPickers::SetColour(int red, int green, int blue) {
    // This loads the selector if needed, so a preset made before ShowSelector lands in the window
    // that is then shown, unless it is closed in between.
    Selector().SetColour(red, green, blue);
}

void QtPickers::SetTimerLength(int seconds) {
    Selector().SetTimerLength(seconds);
}

void QtPickers::SetFontSize(int points) {
    Selector().SetFontSize(points);
}

bool QtPickers::SetFontName(const std::string& name) {
    return Selector().SetFontName(ToQString(name));
}

void QtPickers::LoadTrackPicker() {
    // Only the loading matters here; a window that is still loaded is left as it is.
    TrackPicker();
}

void QtPickers::PrepareTrackPicker(int maximum) {
    TrackPicker().Prepare(maximum);
}

void QtPickers::SetTrackPosition(int position) {
    // A slider limits the value to its range, so the maximum has to be set first: position 11 with
    // a maximum of 9 becomes 9.
    TrackPicker().SelTrack()->setValue(position);
}

void QtPickers::ShowTrackPicker() {
    Present(TrackPicker());
}

bool QtPickers::TrackPickerVisible() {
    return LoadedTrackPicker() != nullptr && trackPicker_->isVisible();
}

}  // namespace corvelle
