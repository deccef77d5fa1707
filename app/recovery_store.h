#pragma once
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

namespace corvelle {

// The folder of recovery copies. Each running program has a slot of its own: one copy, guarded
// by a lock file that the program holds for its whole life. A copy whose lock nobody holds was
// left by a program that did not end properly.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);
    // AppDataLocation's "recovery" folder.
    static QString DefaultFolder();

    // Makes the folder and takes this program's slot; false, with the reason, when it cannot
    // (the copies then cannot be written either, and the keeper says so).
    bool Claim(QString* error);
    QString OwnFile() const { return ownFile_; }

    struct Orphan {
        QString file;
        QDateTime modified;
        // Held until the copy is dealt with, so that a program started meanwhile leaves it be.
        std::unique_ptr<QLockFile> lock;
    };
    // The copies of programs that are no longer running, newest first.
    std::vector<Orphan> ClaimOrphans() const;
    // Deletes an orphan for good: its copy and its lock.
    static bool Remove(Orphan& orphan);

private:
    QString folder_;
    QString ownFile_;
    std::unique_ptr<QLockFile> ownLock_;
};

}  // namespace corvelle
