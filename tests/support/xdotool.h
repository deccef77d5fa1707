#pragma once
#include <QString>
#include <QStringList>

namespace corvelle::testing {

// Runs xdotool against the program's own windows on this display; its output, trimmed, or
// nothing when it did not finish within a minute.
QString XdoTool(const QStringList& arguments);

// The visible windows of the process whose titles match the pattern (any title, also none, for an
// empty pattern), waiting up to a minute for
// the first. A search is repeated rather than left to xdotool's own wait, which gives up on an X
// error when a window goes away while the program is still starting.
QStringList VisibleWindowsOf(qint64 pid, const QString& titlePattern);

}  // namespace corvelle::testing
