#pragma once
#include <QString>

class QFileDevice;

namespace corvelle {

// What a path names, links followed: only regular files are read or written as files, because
// a device or a pipe may never come to an end or may block the window.
enum class FileKind { Missing, Regular, Folder, CharacterDevice, Other };

FileKind KindOf(const QString& path);

// QFileDevice::write may write only part of the bytes without reporting an error (a file size
// limit, a full disk): the rest is written again until it is all out or the device fails, so
// that errorString() then tells the real reason.
bool WriteAll(QFileDevice& file, const char* data, qint64 size);

}  // namespace corvelle
