#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace corvelle {

QString ToQString(std::string_view bytes) {
    QStringDecoder decoder("windows-1252");
    return QString(
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

std::string FromQString(const QString& text) {
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace corvelle
