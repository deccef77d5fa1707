#pragma once
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "app/recovery_file.h"

namespace corvelle {

// Keeps a recovery copy of a document with unsaved changes: written a short while after the
// last change, and at least every so often while typing goes on; removed when the document is
// saved or discarded, and when the program ends normally. The copy is written off the GUI
// thread from a snapshot, through QSaveFile, so a kill during the write keeps the last one.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    struct Snapshot {
        RecoveryRecord record;
        // Non-empty: why no copy may be written of this document (the text is left out).
        std::string refusal;
        // Nothing would be lost (an empty untitled text): no copy is kept.
        bool nothingToKeep = false;
    };
    struct Timing {
        std::chrono::milliseconds quiet{2000};  // after the last change
        std::chrono::milliseconds most{10000};  // at most this long after the first unsaved one
    };
    using TakeSnapshot = std::function<Snapshot()>;
    // What the status bar is to say, once for each new reason.
    using Tell = std::function<void(const QString&)>;

    RecoveryKeeper(QString file, TakeSnapshot take, Tell tell, Timing timing);
    RecoveryKeeper(QString file, TakeSnapshot take, Tell tell)
        : RecoveryKeeper(std::move(file), std::move(take), std::move(tell), Timing{}) {}
    // Waits for a write under way; the copy stays (see EndNormally).
    ~RecoveryKeeper() override;

    // The text changed and is unsaved.
    void TextChanged();
    // The text was saved or discarded: no copy is needed any more.
    void DocumentSettled();
    // Writes a copy now (a restored text is unsaved from its first moment).
    void WriteNow();
    // The program ends as it should: the copy goes.
    void EndNormally();

    QString File() const { return file_; }
    // For tests: waits until every write and removal asked for so far has been carried out.
    void Flush();

private:
    void Write();
    // Says a problem once, until a copy is written again.
    void Report(const QString& problem);
    void RemoveCopy();

    QString file_;
    TakeSnapshot take_;
    Tell tell_;
    QTimer quiet_;
    QTimer most_;
    // One worker: writes and removals are carried out in the order they were asked for.
    QThreadPool worker_;
    QString lastProblem_;
};

}  // namespace corvelle
