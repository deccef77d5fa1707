#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace corvelle {

namespace {

// Windows-1252 and Latin-1 differ only in 0x80 to 0x9F: text without those bytes (nearly all
// script text) converts directly, the rest goes through the code page converter.
bool HasWindowsOnlyBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 && u <= 0x9F;
    });
}

bool IsLatin1Only(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
    });
}

}  // namespace

QString ToQString(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (!HasWindowsOnlyBytes(bytes)) return QString::fromLatin1(bytes.data(), size);
    static QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return QString(decoder.decode(QByteArrayView(bytes.data(), size)));
}

std::string FromQString(const QString& text) {
    if (IsLatin1Only(text)) {
        const QByteArray bytes = text.toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    static QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace corvelle
