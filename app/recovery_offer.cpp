/*
 * Goes through the recovery copies that ended programs left behind, newest first, and offers at
 * most one of them for restoring. ClaimOrphans hands over the copies with their locks, Read parses
 * each, Question words the prompt, and the caller's restore callback takes the text. The locks
 * last as long as the claimed list, so copies that were passed over are released when
 * OfferRecovery returns.
 */
#include "app/recovery_offer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/seam/message_boxes.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

constexpr const char* kTitle = "Recover Unsaved Work";

QString When(const QDateTime& time) {
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString Question(const RecoveryReading& reading, bool inPlaceOfFile) {
    const RecoveryRecord& record = reading.record;
    const QString name =
        record.documentPath.isEmpty() ? "untitled" : QFileInfo(record.documentPath).fileName();
    QString text = QStringLiteral(
                       "Corvelle did not end properly. Restore the unsaved text of %1 "
                       "(changed %2)?")
                       .arg(name, When(record.changed));
    const QFileInfo file(record.documentPath);
    // An untitled document, or a file that is gone, has no saved time to show, so the question
    // gets no line about the file.
    if (!record.documentPath.isEmpty() && file.exists()) {
        text += inPlaceOfFile
                    ? QStringLiteral("\nIt takes the place of the file's text (saved %1).")
                    : QStringLiteral("\nThe file itself was saved %1.");
        text = text.arg(When(file.lastModified()));
    }
    if (reading.state == RecoveryReading::State::Damaged) {
        text += "\nThe copy is damaged: only part of the text could be read.";
    }
    return text;
}

int Ask(MessageBoxes& boxes, const QString& text) {
    return boxes.MsgBox(FromQString(text), box::kYesNo + box::kQuestion, kTitle);
}

RecoveryReading Read(const QString& file) {
    QFile in(file);
    // A default reading has the state Unreadable, so a copy that cannot be opened is reported like
    // one that cannot be parsed.
    if (!in.open(QIODevice::ReadOnly)) return {};
    return ParseRecovery(in.readAll());
}

}  // namespace

bool OfferRecovery(const RecoveryStore& store, MessageBoxes& boxes, const QString& forPath,
                   const RestoreRecovered& restore) {
    std::vector<RecoveryStore::Orphan> orphans = store.ClaimOrphans();
    for (RecoveryStore::Orphan& orphan : orphans) {
        const RecoveryReading reading = Read(orphan.file);
        if (reading.state == RecoveryReading::State::Unreadable) {
            // Never deleted unasked: it may be all that is left of someone's work.
            boxes.MsgBox(
                FromQString("A recovery copy could not be read and was left where it is:\n" +
                            orphan.file),
                box::kOk + box::kExclamation, kTitle);
            continue;
        }
        // Comparing as files rather than as strings lets two spellings of one existing path match.
        if (!forPath.isEmpty() && QFileInfo(reading.record.documentPath) != QFileInfo(forPath)) {
            continue;
        }
        if (Ask(boxes, Question(reading, !forPath.isEmpty())) == box::kAnswerYes) {
            // The copy is deleted only after restore has taken the text; a refusal leaves it on
            // disk for a later start.
            if (!restore(reading.record)) return false;
            RecoveryStore::Remove(orphan);
            return true;
        }
        if (boxes.MsgBox("Discard the unsaved text for good?", box::kYesNo + box::kQuestion,
                         kTitle) == box::kAnswerYes) {
            RecoveryStore::Remove(orphan);
        }
        // Whatever the answer about discarding, no older copy is offered in this call.
        return false;
    }
    return false;
}

}  // namespace corvelle
