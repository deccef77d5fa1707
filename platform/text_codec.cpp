#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace corvelle {

namespace {

bool IsLatin1Only(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
    });
}

// Windows-1252 and Latin-1 differ in a byte whose top three bits are 100 (0x80 to 0x9F).
constexpr bool DiffersFromLatin1(char c) {
    return (static_cast<unsigned char>(c) & 0xE0U) == 0x80U;
}

}  // namespace

bool HasWindows1252OnlyBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), DiffersFromLatin1);
}

QString ToQString(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (!HasWindows1252OnlyBytes(bytes)) return QString::fromLatin1(bytes.data(), size);
    // One converter a thread: a converter is not safe to share, and media checks convert paths
    // off the GUI thread.
    static thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return QString(decoder.decode(QByteArrayView(bytes.data(), size)));
}

std::string FromQString(const QString& text) {
    if (IsLatin1Only(text)) {
        const QByteArray bytes = text.toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    static thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void AppendFromQString(std::string& bytes, QStringView text) {
    if (IsLatin1Only(text)) {
        const QByteArray latin1 = text.toLatin1();
        bytes.append(latin1.constData(), static_cast<std::size_t>(latin1.size()));
        return;
    }
    static thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder.encode(text);
    bytes.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

}  // namespace corvelle
