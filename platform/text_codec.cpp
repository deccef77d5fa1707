#include "platform/text_codec.h"

namespace corvelle {

// Qt's UTF-8 conversions take ASCII, nearly all of a script, many bytes at a time.
QString ToQString(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void AppendFromQString(std::string& bytes, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace corvelle
