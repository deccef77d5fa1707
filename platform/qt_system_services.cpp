#include "platform/qt_system_services.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>

#include "platform/file_kind.h"
#include "platform/file_replace.h"
#include "platform/text_codec.h"
#include "platform/twips.h"

namespace corvelle {

namespace {

// False when a write or the read failed; *error then holds the read's reason, a write's is out's.
bool CopyContents(QFile& in, QFileDevice& out, QString* error) {
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (!WriteAll(out, chunk.constData(), chunk.size())) return false;
    }
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        return false;
    }
    return true;
}

// The program a command line names: a relative path with a folder in it resolves against the
// working folder; a bare name is taken from there when it is there, else from PATH.
QString ResolveProgram(const QString& program, const QString& workingDir) {
    const QDir folder(workingDir);
    if (program.contains('/')) {
        return QDir::isAbsolutePath(program) ? program : folder.absoluteFilePath(program);
    }
    const QFileInfo local(folder.absoluteFilePath(program));
    if (local.isFile() && local.isExecutable()) return local.absoluteFilePath();
    return QStandardPaths::findExecutable(program);
}

// Why a copy cannot read or write this path as a plain file; empty when it can. A pipe without
// a writer would block for ever, a device may have no end.
QString NotCopyable(const QString& path, bool source) {
    const char* which = source ? "the source" : "the destination";
    switch (KindOf(path)) {
        case FileKind::Folder:
            return QString(which) + " is a folder";
        case FileKind::CharacterDevice:
        case FileKind::Other:
            return QString(which) + " is not a regular file";
        case FileKind::Missing:
        case FileKind::Regular:
            break;
    }
    return {};
}

}  // namespace

ProgramLookup LookUpProgram(const QString& commandLine, const QString& workingDir) {
    ProgramLookup lookup;
    lookup.arguments = QProcess::splitCommand(commandLine);
    if (lookup.arguments.isEmpty()) return lookup;
    lookup.name = lookup.arguments.takeFirst();
    lookup.path = ResolveProgram(lookup.name, workingDir);
    const QFileInfo info(lookup.path);
    lookup.startable = !lookup.path.isEmpty() && info.isFile() && info.isExecutable();
    return lookup;
}

bool QtSystemServices::StartProcess(const std::string& commandLine, const std::string& workingDir) {
    const QString folder = ToQString(workingDir);
    const ProgramLookup lookup = LookUpProgram(ToQString(commandLine), folder);
    if (!lookup.startable) return false;
    return QProcess::startDetached(lookup.path, lookup.arguments, folder);
}

bool QtSystemServices::CopyFile(const std::string& source, const std::string& destination,
                                std::string* error) {
    auto fail = [&](const QString& reason) {
        if (error != nullptr) *error = FromQString(reason);
        return false;
    };
    QFile in(ToQString(source));
    const QFileInfo target(ToQString(destination));
    for (const QString& reason :
         {NotCopyable(in.fileName(), true), NotCopyable(target.filePath(), false)}) {
        if (!reason.isEmpty()) return fail(reason);
    }
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    // Replaced as a save is, so a failed copy leaves an existing destination intact. A link is
    // followed, so that the file it names is what gets replaced.
    const bool existed = target.exists();
    const QString written = target.isSymLink() ? target.canonicalFilePath() : target.filePath();
    const ReplaceResult replaced = ReplaceFileContents(
        written, [&in](QFileDevice& out, QString* why) { return CopyContents(in, out, why); });
    if (!replaced.ok) return fail(replaced.error);
    if (!existed) QFile::setPermissions(written, in.permissions());
    return true;
}

bool MatchesWildcard(const QString& name, const QString& pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        // A star is a wildcard also where the name holds a literal star.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

QFileInfoList FilesMatching(const QString& pattern, bool* folderFound) {
    const QFileInfo target(pattern);
    const QDir folder = target.dir();
    const QString namePattern = target.fileName();
    *folderFound = folder.exists();
    QFileInfoList matches;
    if (!*folderFound || namePattern.isEmpty()) return matches;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // As in a shell, a wildcard does not match a hidden file's leading dot.
        if (name.startsWith('.') && !namePattern.startsWith('.')) continue;
        if (MatchesWildcard(name, namePattern)) matches.append(entry);
    }
    return matches;
}

DeleteResult QtSystemServices::DeleteFiles(const std::string& pattern) {
    DeleteResult result;
    bool folderFound = false;
    const QFileInfoList matches = FilesMatching(ToQString(pattern), &folderFound);
    if (!folderFound) {
        result.error = "folder not found";
        return result;
    }
    for (const QFileInfo& entry : matches) {
        ++result.matched;
        // Only files: a device node, pipe, socket or dangling link is no file to delete.
        if (KindOf(entry.filePath()) != FileKind::Regular) {
            result.failures.push_back(
                FromQString("\"" + entry.filePath() + "\": it is not a regular file"));
            continue;
        }
        QFile file(entry.filePath());
        if (!file.remove()) {
            result.failures.push_back(
                FromQString("\"" + entry.filePath() + "\": " + file.errorString()));
        }
    }
    return result;
}

void QtSystemServices::Beep() {
    QApplication::beep();
}

void QtSystemServices::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtSystemServices::EndProgram(int exitStatus) {
    if (beforeEnd_) beforeEnd_();
    if (end_) {
        end_(exitStatus);
        return;
    }
    std::fflush(nullptr);
    ::_exit(exitStatus);
}

TwipSize QtSystemServices::ScreenSize() {
    QScreen* screen = screenWindow_ ? screenWindow_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QSize size = screen->geometry().size();
    return {PixelsToTwips(size.width(), screen), PixelsToTwips(size.height(), screen)};
}

void QtSystemServices::SetBusyPointer(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace corvelle
