#include "tests/support/xdotool.h"

#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>

namespace corvelle::testing {

namespace {

// On a loaded machine xdotool may be descheduled between a key's press and its release, long
// enough for the server to repeat the key: a typed letter would arrive twice. Each test process
// has a display of its own, whose keyboard then never repeats.
void StopKeyRepeat() {
    static const bool stopped = [] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        if (ok) {
            const uint32_t off = XCB_AUTO_REPEAT_MODE_OFF;
            std::free(xcb_request_check(
                connection,
                xcb_change_keyboard_control_checked(connection, XCB_KB_AUTO_REPEAT_MODE, &off)));
        }
        xcb_disconnect(connection);
        return ok;
    }();
    (void)stopped;
}

}  // namespace

QString XdoTool(const QStringList& arguments) {
    StopKeyRepeat();
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(60000)) return {};
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

QStringList VisibleWindowsOf(qint64 pid, const QString& titlePattern) {
    QDeadlineTimer deadline(60000);
    for (;;) {
        QStringList search{"search", "--all", "--onlyvisible", "--pid", QString::number(pid)};
        if (!titlePattern.isEmpty()) search << "--name" << titlePattern;
        const QStringList windows = XdoTool(search).split('\n', Qt::SkipEmptyParts);
        if (!windows.isEmpty() || deadline.hasExpired()) return windows;
        QThread::msleep(100);
    }
}

}  // namespace corvelle::testing
