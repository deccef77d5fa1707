#include "platform/qt_window_style.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace corvelle {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

namespace {

constexpr const char* kEmptyTitleKeeper = "emptyTitleKeeper";

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Qt has no empty title on X: it writes the program's name instead, so the window's own title
// properties are emptied after it.
void ClearNativeTitle(QWidget& window) {
    if (window.windowHandle() == nullptr) return;
    // Only X has the step: other platforms (Wayland, offscreen) may still answer for X with no
    // connection behind it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, "");
    xcb_flush(connection);
}

// Empties the native title again whenever Qt may have written it: when the window is made or
// shown.
class EmptyTitleKeeper : public QObject {
public:
    explicit EmptyTitleKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(kEmptyTitleKeeper);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            ClearNativeTitle(window_);
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void SetExactTitle(QWidget& window, const QString& title) {
    QString escaped = title;
    // Qt shows a doubled mark as one literal "[*]".
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window.setWindowTitle(escaped);
    auto* keeper =
        window.findChild<EmptyTitleKeeper*>(kEmptyTitleKeeper, Qt::FindDirectChildrenOnly);
    if (!title.isEmpty()) {
        delete keeper;
        return;
    }
    if (keeper == nullptr) new EmptyTitleKeeper(window);
    ClearNativeTitle(window);
}

void UseFramelessStatusBar(QStatusBar& bar) {
    bar.setSizeGripEnabled(false);
    bar.setStyleSheet("QStatusBar::item { border: none; }");
}

}  // namespace corvelle
