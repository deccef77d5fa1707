/*
 * Gives each running program a recovery copy of its own and finds the copies whose programs are
 * gone, with a QLockFile beside each copy as the sign of life. Claim takes this program's slot,
 * ClaimOrphans collects the copies whose locks can be had, and Remove deletes one of those. A lock
 * is let go when its holder is destroyed: the store for its own, an Orphan for the others.
 */
#include "app/recovery_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace corvelle {

namespace {

constexpr const char* kCopySuffix = ".recovery";
constexpr const char* kLockSuffix = ".lock";

std::unique_ptr<QLockFile> TryLock(const QString& copy) {
    // The lock's name ends in .lock, so the *.recovery filter in ClaimOrphans does not list it as
    // a copy.
    auto lock = std::make_unique<QLockFile>(copy + kLockSuffix);
    // A lock of a running program is never taken by age, only when its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

}  // namespace

RecoveryStore::RecoveryStore(QString folder) : folder_(std::move(folder)) {}

QString RecoveryStore::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery";
}

bool RecoveryStore::Claim(QString* error) {
    // The time keeps names apart when the system reuses a process id, as in
    // 4321-1700000000000.recovery. The path is set before any step can fail, so OwnFile() names it
    // even when Claim returns false.
    ownFile_ = QStringLiteral("%1/%2-%3%4")
                   .arg(folder_)
                   .arg(QCoreApplication::applicationPid())
                   .arg(QDateTime::currentMSecsSinceEpoch())
                   .arg(kCopySuffix);
    if (!QDir().mkpath(folder_)) {
        *error = QStringLiteral("The folder %1 cannot be made.").arg(folder_);
        return false;
    }
    ownLock_ = TryLock(ownFile_);
    if (ownLock_ == nullptr) {
        *error = QStringLiteral("The folder %1 cannot be written.").arg(folder_);
        return false;
    }
    return true;
}

std::vector<RecoveryStore::Orphan> RecoveryStore::ClaimOrphans() const {
    std::vector<Orphan> orphans;
    const QFileInfoList copies =
        QDir(folder_).entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files);
    for (const QFileInfo& copy : copies) {
        if (copy.absoluteFilePath() == QFileInfo(ownFile_).absoluteFilePath()) continue;
        std::unique_ptr<QLockFile> lock = TryLock(copy.absoluteFilePath());
        if (lock == nullptr) continue;  // its program is still running
        orphans.push_back({copy.absoluteFilePath(), copy.lastModified(), std::move(lock)});
    }
    std::sort(orphans.begin(), orphans.end(),
              [](const Orphan& a, const Orphan& b) { return a.modified > b.modified; });
    return orphans;
}

bool RecoveryStore::Remove(Orphan& orphan) {
    // A copy that is already gone counts as removed. When the deletion fails, the orphan keeps its
    // lock.
    const bool removed = QFile::remove(orphan.file) || !QFile::exists(orphan.file);
    if (removed) orphan.lock.reset();  // the lock file goes with its holder
    return removed;
}

}  // namespace corvelle
