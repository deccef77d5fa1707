#include "tests/support/xdotool.h"

#include <QProcess>

namespace corvelle::testing {

QString XdoTool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(60000)) return {};
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

}  // namespace corvelle::testing
