#pragma once
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "engine/output_surface.h"
#include "engine/script_window_events.h"
#include "windows/output_items.h"

class QLabel;
class QStatusBar;
class QTimer;

namespace corvelle {

// The output list: every key goes to the script before the list handles it as usual. Its click,
// a left click anywhere in it, and a key that moves the selection end a wait. A click below the
// last item selects the last item, as a list box does.
class OutputList : public QListView {
    Q_OBJECT
public:
    OutputList(const ScriptWindowEvents& events, QWidget* parent);

    OutputItems& Items() { return items_; }
    const OutputItems& Items() const { return items_; }
    int CurrentRow() const { return currentIndex().row(); }
    // Makes the row current and the one selected.
    void SetCurrentRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const ScriptWindowEvents& events_;
    OutputItems items_;
    bool leftPressed_ = false;
};

// The output window "output": List1, StatusBar1 and the one-second Timer1.
class OutputWindow : public QWidget {
    Q_OBJECT
public:
    explicit OutputWindow(const ScriptWindowEvents& events);

    OutputList* List1() const { return list_; }
    QLabel* StatusText() const { return statusText_; }
    QTimer* Timer1() const { return timer_; }
    void ShowFullScreen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const ScriptWindowEvents& events_;
    OutputList* list_;
    QStatusBar* statusBar_;
    QLabel* statusText_;
    QTimer* timer_;
};

// The program-wide output window: created on first use, created anew after the user closed it.
class OutputWindowHost : public OutputSurface {
public:
    explicit OutputWindowHost(ScriptWindowEvents events);
    ~OutputWindowHost() override;

    void Append(std::string_view item) override;
    void Clear() override;
    void SetTitle(const std::string& title) override;
    void SetStatus(const std::string& text) override;
    void SetFontSize(double points) override;
    void SetFontName(const std::string& name) override;
    void SetForeColour(ColourValue colour) override;
    void SetBackColour(ColourValue colour) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override;
    void SetTimerEnabled(bool enabled) override;

    // The window, or nullptr when it does not exist now; its list shows every item appended.
    OutputWindow* Window();
    // Shows the window full screen from now on, as a kiosk wants it.
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    OutputWindow& Ensure();

    // Counts every change of the list's items, so that a caller can tell whether a line wrote
    // to the list.
    std::size_t ItemChanges() const { return itemChanges_; }

private:
    void SetListColour(QPalette::ColorRole role, ColourValue colour);
    ScriptWindowEvents events_;
    std::size_t itemChanges_ = 0;
    QPointer<OutputWindow> window_;
    bool fullScreen_ = false;
};

}  // namespace corvelle
