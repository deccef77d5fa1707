/*
 * Asks the external xprop tool for a window's title and undoes its quoting, waiting up to five
 * seconds and returning a null string on failure.
 */
#include "tests/support/native_title.h"

#include <QProcess>
#include <QWidget>

namespace corvelle::testing {

QString NativeTitle(QWidget& window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.winId()), "-notype", "_NET_WM_NAME"});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) return {};
    // _NET_WM_NAME = "text", with " and \ escaped by a backslash.
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype open = line.indexOf('"');
    if (open < 0 || !line.endsWith('"')) return {};
    QString title;
    for (qsizetype i = open + 1; i + 1 < line.size(); ++i) {
        // Skips the backslash and keeps the character after it; the bound leaves the closing quote
        // alone.
        if (line[i] == '\\' && i + 2 < line.size()) ++i;
        title += line[i];
    }
    return title;
}

}  // namespace corvelle::testing
