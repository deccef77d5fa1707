/*
 * Turns a recovery record into a text header followed by the raw body, and back. Reading looks
 * header fields up by name, then checks the body against the stored size and digest. A header that
 * cannot be used returns the reading as it was first made; otherwise the record is filled in, even
 * when the body proves damaged.
 */
#include "app/recovery_file.h"

#include <QCryptographicHash>
#include <QList>

namespace corvelle {

namespace {

// A header of "key=value" lines, an empty line, then the body as it is. The size and digest
// of the body tell a copy cut short by a crash or a full disk from a whole one.
constexpr QByteArrayView kMagic = "CORVELLE RECOVERY 1";

QByteArray Digest(QByteArrayView body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex();
}

QByteArray Field(const QList<QByteArray>& lines, QByteArrayView key) {
    for (const QByteArray& line : lines) {
        // The '=' must follow the key at once, so a longer key with the same beginning does not
        // match. The size test keeps the index in range.
        if (line.startsWith(key) && line.size() > key.size() && line[key.size()] == '=') {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

}  // namespace

QByteArray SerializeRecovery(const RecoveryRecord& record) {
    QByteArray out;
    out.reserve(qsizetype(record.body.size()) + 512);
    out += kMagic;
    // Percent-encoding turns a newline in a file name into %0A, so a path cannot break the
    // header's lines.
    out += "\npath=" + record.documentPath.toUtf8().toPercentEncoding();
    out += "\nencoding=" + QByteArray::fromStdString(record.encoding);
    out += record.isProtected ? "\nprotected=1" : "\nprotected=0";
    out += "\nchanged=" + record.changed.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    out += "\nsize=" + QByteArray::number(qulonglong(record.body.size()));
    out += "\nsha1=" + Digest(QByteArrayView(record.body.data(), qsizetype(record.body.size())));
    out += "\n\n";
    out.append(record.body.data(), qsizetype(record.body.size()));
    return out;
}

RecoveryReading ParseRecovery(const QByteArray& bytes) {
    RecoveryReading reading;
    // The first empty line ends the header; later ones belong to the body.
    const qsizetype headerEnd = bytes.indexOf("\n\n");
    if (headerEnd < 0 || !bytes.startsWith(kMagic)) return reading;
    const QList<QByteArray> lines = bytes.left(headerEnd).split('\n');
    bool sizeOk = false;
    // A missing field comes back empty, which fails to convert and leaves sizeOk false.
    const qulonglong size = Field(lines, "size").toULongLong(&sizeOk);
    const QDateTime changed =
        QDateTime::fromString(QString::fromLatin1(Field(lines, "changed")), Qt::ISODateWithMs);
    if (!sizeOk || !changed.isValid()) return reading;
    RecoveryRecord& record = reading.record;
    record.documentPath = QString::fromUtf8(QByteArray::fromPercentEncoding(Field(lines, "path")));
    record.encoding = Field(lines, "encoding").toStdString();
    record.isProtected = Field(lines, "protected") == "1";
    record.changed = changed;
    const QByteArray body = bytes.mid(headerEnd + 2);
    record.body = body.toStdString();
    // With size=5 and only 3 bytes left, the reading is Damaged, but those 3 bytes stay in the
    // record.
    const bool whole = qulonglong(body.size()) == size && Digest(body) == Field(lines, "sha1");
    reading.state = whole ? RecoveryReading::State::Whole : RecoveryReading::State::Damaged;
    return reading;
}

}  // namespace corvelle
