#include "tests/support/xdotool.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace corvelle::testing {

QString XdoTool(const QStringList& arguments) {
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
