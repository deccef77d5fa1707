#include "platform/file_replace.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_kind.h"

namespace corvelle {

namespace {

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Reason(const QFileDevice& file, const QString& given) {
    return given.isEmpty() ? file.errorString() : given;
}

// Whatever the file system still holds back (a delayed allocation, a quota on a network
// folder) fails here rather than after the old contents are gone.
bool Sync(QFileDevice& file, QString* error) {
    if (::fsync(file.handle()) == 0) return true;
    *error = SystemError(errno);
    return false;
}

// The old contents, copied to where the user may write, before they are written over. The copy
// is readable by its owner alone, as it may hold what the file's own permissions guarded.
bool KeepCopy(const QString& path, const QByteArray& old, QString* copyPath, QString* error) {
    const QString folder = KeptCopiesFolder();
    if (!QDir().mkpath(folder)) {
        *error = "the folder could not be made";
        return false;
    }
    QTemporaryFile copy(folder + "/" + QFileInfo(path).fileName() + ".XXXXXX");
    copy.setAutoRemove(false);
    if (!copy.open()) {
        *error = copy.errorString();
        return false;
    }
    if (!WriteAll(copy, old.constData(), old.size()) || !copy.flush() || !Sync(copy, error)) {
        if (error->isEmpty()) *error = copy.errorString();
        copy.remove();
        return false;
    }
    *copyPath = copy.fileName();
    return true;
}

// The new contents from the start of the file, without cutting it first: until the write
// succeeds, the old contents' room on the disk stays theirs, so they can always go back.
bool WriteOver(QFile& file, const ContentsWriter& write, QString* error) {
    if (!file.seek(0)) {
        *error = file.errorString();
        return false;
    }
    QString given;
    if (!write(file, &given)) {
        *error = Reason(file, given);
        return false;
    }
    if (!file.resize(file.pos())) {
        *error = file.errorString();
        return false;
    }
    return Sync(file, error);
}

bool PutBack(QFile& file, const QByteArray& old, QString* error) {
    file.unsetError();
    if (!file.seek(0) || !WriteAll(file, old.constData(), old.size()) || !file.resize(old.size())) {
        *error = file.errorString();
        return false;
    }
    return Sync(file, error);
}

ReplaceResult WriteInPlace(const QString& path, const ContentsWriter& write,
                           const QString& whyNoTemporary) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return {false, whyNoTemporary};
    QByteArray old;
    try {
        old = file.readAll();
    } catch (const std::bad_alloc&) {
        return {false, "It is too large to be written where it is, and was left as it was"};
    }
    if (file.error() != QFileDevice::NoError) return {false, file.errorString()};
    QString copyPath;
    QString error;
    if (!KeepCopy(path, old, &copyPath, &error)) {
        return {false, "No copy of its old contents could be kept in " + KeptCopiesFolder() + " (" +
                           error + "), so it was left as it was"};
    }
    if (WriteOver(file, write, &error)) {
        QFile::remove(copyPath);
        return {true, {}};
    }
    QString putBackError;
    if (PutBack(file, old, &putBackError)) {
        QFile::remove(copyPath);
        return {false, error + "; its old contents were put back"};
    }
    return {false, error + "; its old contents could not be put back (" + putBackError +
                       "), and a copy of them is kept in " + copyPath};
}

}  // namespace

QString KeptCopiesFolder() {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) cache = QDir::tempPath();
    return cache + "/kept";
}

ReplaceResult ReplaceFileContents(const QString& path, const ContentsWriter& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder takes no new file; the file itself may still be writable.
        if (KindOf(path) == FileKind::Regular) return WriteInPlace(path, write, file.errorString());
        return {false, file.errorString()};
    }
    QString given;
    if (!write(file, &given)) {
        const QString error = Reason(file, given);
        file.cancelWriting();  // the temporary file goes, the old file stays
        return {false, error};
    }
    if (!file.commit()) return {false, file.errorString()};
    return {true, {}};
}

}  // namespace corvelle
