#pragma once
#include <QString>
#include <QStringList>

namespace corvelle::testing {

// Runs xdotool against the program's own windows on this display; its output, trimmed, or
// nothing when it did not finish within a minute.
QString XdoTool(const QStringList& arguments);

}  // namespace corvelle::testing
