/*
 * Sorts paths by what they name and writes whole buffers to a file.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>

#include <QFile>

namespace corvelle {

FileKind KindOf(const QString& path) {
    struct stat info {};
    // Any failure of stat counts as Missing, including a folder on the way that may not be
    // searched.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    if (S_ISCHR(info.st_mode)) return FileKind::CharacterDevice;
    return FileKind::Other;
}

bool WriteAll(QFileDevice& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // Zero must end the loop too, or a device that takes nothing would keep it going for ever.
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace corvelle
