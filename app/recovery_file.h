#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <string>

namespace corvelle {

// What a recovery copy holds: the unsaved text of one document, as the bytes Save would write,
// with enough about the document to put it back where it belongs.
struct RecoveryRecord {
    QString documentPath;      // native; empty for an untitled document
    std::string encoding;      // the text's encoding name, as the document knows it
    bool isProtected = false;  // body holds a protected file's bytes, not plain text
    QDateTime changed;         // when the text was last changed
    std::string body;
};

struct RecoveryReading {
    enum class State {
        Whole,
        Damaged,     // the header reads, but the body is cut short or altered
        Unreadable,  // not a recovery copy, or its header is broken
    };
    State state = State::Unreadable;
    RecoveryRecord record;  // for Damaged: what could be read of the body
};

QByteArray SerializeRecovery(const RecoveryRecord& record);
RecoveryReading ParseRecovery(const QByteArray& bytes);

}  // namespace corvelle
