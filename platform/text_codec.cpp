#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvelle {

namespace {

bool IsLatin1Only(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
    });
}

// Latin-1 bytes as a string, widened here rather than by the general conversion: nearly every
// output item takes this way.
QString FromLatin1(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    if (bytes.empty()) return text;
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    if (bytes.size() >= 16) {
        const auto widen = [](const char* from, char16_t* to) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(chunk, zero));
        };
        for (; end - p > 16; p += 16, out += 16) widen(p, out);
        // The last sixteen bytes, over some already widened: no byte at a time for the rest.
        widen(end - 16, out + (end - p) - 16);
        return text;
    }
#endif
    for (; p < end; ++p) *out++ = static_cast<unsigned char>(*p);
    return text;
}

}  // namespace

// Sixteen bytes at a time where the processor can (eight elsewhere): output is checked in bulk.
bool HasWindows1252OnlyBytes(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i range = _mm_set1_epi8(static_cast<char>(0x80));
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_cmpeq_epi8(_mm_and_si128(chunk, top), range);
        if (_mm_movemask_epi8(hit) != 0) return true;
    }
#else
    // A byte is in that range when its top three bits are 100.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t x = (word & (0xE0 * kOnes)) ^ (0x80 * kOnes);  // zero byte: in range
        if (((x - kOnes) & ~x & (0x80 * kOnes)) != 0) return true;
    }
#endif
    for (; p < end; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xE0) == 0x80) return true;
    }
    return false;
}

QString ToQString(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (!HasWindows1252OnlyBytes(bytes)) return QString::fromLatin1(bytes.data(), size);
    // One converter a thread: a converter is not safe to share, and media checks convert paths
    // off the GUI thread.
    static thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return QString(decoder.decode(QByteArrayView(bytes.data(), size)));
}

void AppendQStrings(QStringList& strings, std::string_view bytes,
                    std::span<const std::size_t> ends) {
    // Made room for first and filled in place: appending one by one costs as much again.
    const qsizetype first = strings.size();
    strings.resize(first + static_cast<qsizetype>(ends.size()));
    QString* out = strings.data() + first;
    // Nearly all output is plain Latin-1: one look at all of it spares a look at each item.
    const bool latin1 = !HasWindows1252OnlyBytes(bytes);
    const char* const data = bytes.data();
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        const std::string_view item(data + start, end - start);
        *out++ = latin1 ? FromLatin1(item) : ToQString(item);
        start = end;
    }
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
