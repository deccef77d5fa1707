#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace corvelle {

// The program's texts are UTF-8 (see engine/script_encoding.h): the lines a run carries out,
// the editor's text, messages, and paths, which are then the bytes QFile::encodeName gives.

// The one place where the program's text meets Qt's. Any thread may convert.
QString ToQString(std::string_view bytes);

// Qt's text as the program's; nothing is lost.
std::string FromQString(const QString& text);
// The same, appended to bytes: converts part of a long text without copying it first.
void AppendFromQString(std::string& bytes, QStringView text);

}  // namespace corvelle
