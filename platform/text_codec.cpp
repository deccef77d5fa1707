#include "platform/text_codec.h"

namespace corvelle {

// Qt's UTF-8 conversions take ASCII, nearly all of a script, many bytes at a time.
QString ToQString(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Qt's reader drops one leading byte-order mark; in a line, a name or a piece of a text
    // it is a character (U+FEFF) and is kept. Files' own marks are read before this.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") text.prepend(QChar(0xFEFF));
    return text;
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
