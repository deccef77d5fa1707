#include "app/recovery_keeper.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QSaveFile>

namespace corvelle {

namespace {

QString WriteCopy(const QString& file, const QByteArray& bytes) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    if (out.write(bytes) != bytes.size()) {
        const QString error = out.errorString();
        out.cancelWriting();
        return error;
    }
    if (!out.commit()) return out.errorString();
    return {};
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(QString file, TakeSnapshot take, Tell tell, Timing timing)
    : file_(std::move(file)), take_(std::move(take)), tell_(std::move(tell)) {
    worker_.setMaxThreadCount(1);
    for (QTimer* timer : {&quiet_, &most_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &RecoveryKeeper::Write);
    }
    quiet_.setInterval(timing.quiet);
    most_.setInterval(timing.most);
}

RecoveryKeeper::~RecoveryKeeper() {
    worker_.waitForDone();
}

void RecoveryKeeper::TextChanged() {
    quiet_.start();
    if (!most_.isActive()) most_.start();
}

void RecoveryKeeper::DocumentSettled() {
    quiet_.stop();
    most_.stop();
    RemoveCopy();
}

void RecoveryKeeper::WriteNow() {
    Write();
}

void RecoveryKeeper::EndNormally() {
    quiet_.stop();
    most_.stop();
    worker_.waitForDone();
    QFile::remove(file_);
}

void RecoveryKeeper::Flush() {
    worker_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

void RecoveryKeeper::Write() {
    quiet_.stop();
    most_.stop();
    Snapshot snapshot = take_();
    if (snapshot.nothingToKeep) {
        RemoveCopy();
        return;
    }
    if (!snapshot.refusal.empty()) {
        // A copy of an earlier text would bring back less than there is: none is kept.
        RemoveCopy();
        Report(QString::fromStdString(snapshot.refusal));
        return;
    }
    // Only the snapshot is taken on the GUI thread; its digest and the write are the worker's.
    // The keeper outlives the work (its destructor waits), and a reply posted to it after it
    // is gone is dropped with it.
    worker_.start([this, file = file_, record = std::move(snapshot.record)] {
        const QString error = WriteCopy(file, SerializeRecovery(record));
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                Report(error.isEmpty() ? QString() : "No recovery copy could be written: " + error);
            },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::Report(const QString& problem) {
    if (problem == lastProblem_) return;
    lastProblem_ = problem;
    if (!problem.isEmpty()) tell_(problem);
}

void RecoveryKeeper::RemoveCopy() {
    worker_.start([file = file_] { QFile::remove(file); });
}

}  // namespace corvelle
