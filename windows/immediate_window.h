#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "engine/engine_context.h"
#include "windows/line_history.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace corvelle {

// The number of frames of the Immediate window's animated icon.
inline constexpr int kIconFrames = 8;

// One frame of the animated icon: a white triangle outline pointing right, with a short red
// stretch of the outline that moves a step round it from frame to frame.
QPixmap ImmediateIconFrame(int index);

// The window "Immediate": runs the typed line through the line executor, sharing the run state
// with runs and checks.
class ImmediateWindow : public QWidget {
    Q_OBJECT
public:
    // Tells how often the output list has changed: a line that changed it while the output
    // window is hidden says so.
    using OutputChanges = std::function<std::size_t()>;
    // Placed directly below mainWindow, which also owns it.
    ImmediateWindow(EngineContext& ctx, QWidget* mainWindow, OutputChanges outputChanges = {});

    QLineEdit* Text1() const { return text1_; }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    QTimer* Timer1() const { return timer1_; }
    int IconFrame() const { return iconFrame_; }

    // Runs Text1's text as typed and gives Text1 the focus again, with the line selected so that
    // typing replaces it. Up and Down in Text1 recall the lines run before in this window.
    void RunLine();
    // Timer1's tick: the next frame of the icon.
    void AdvanceIcon();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void PlaceBelow(const QWidget& mainWindow);

    void TellOfHiddenOutput(std::size_t changesBefore);

    EngineContext& ctx_;
    OutputChanges outputChanges_;
    QLineEdit* text1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QTimer* timer1_;
    int iconFrame_ = 0;
    // Lines running from this window: a wait inside one keeps its handler on the stack, so a
    // window closed meanwhile is destroyed only once the outermost line has returned.
    int linesRunning_ = 0;
    bool closed_ = false;
    LineHistory history_;
};

// The one Immediate window: created when opened, destroyed when closed, created anew when
// opened again.
class ImmediateWindowHost {
public:
    ImmediateWindowHost(EngineContext& ctx, QWidget* mainWindow,
                        ImmediateWindow::OutputChanges outputChanges = {});
    ~ImmediateWindowHost();
    ImmediateWindowHost(const ImmediateWindowHost&) = delete;
    ImmediateWindowHost& operator=(const ImmediateWindowHost&) = delete;

    // Shows the window, creating it when it is not open; an open one comes to the front.
    void Open();
    // The open window, or nullptr.
    ImmediateWindow* Window() const { return window_; }

private:
    EngineContext& ctx_;
    QPointer<QWidget> mainWindow_;
    ImmediateWindow::OutputChanges outputChanges_;
    QPointer<ImmediateWindow> window_;
};

}  // namespace corvelle
