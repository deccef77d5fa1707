#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace corvelle {

// Windows-1252 and Latin-1 differ only in 0x80 to 0x9F: true when bytes hold one of those.
// Text without them (nearly all script text) converts as Latin-1, which is fast.
bool HasWindows1252OnlyBytes(std::string_view bytes);

// The one place where Windows-1252 bytes meet Qt's text: all 256 byte values round-trip. Any
// thread may convert.
QString ToQString(std::string_view bytes);

// Characters outside the code page become 0x1A.
std::string FromQString(const QString& text);
// The same, appended to bytes: converts part of a long text without copying it first.
void AppendFromQString(std::string& bytes, QStringView text);

}  // namespace corvelle
