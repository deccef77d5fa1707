#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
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

// Windows-1252 and Latin-1 differ in a byte whose top three bits are 100 (0x80 to 0x9F).
constexpr bool DiffersFromLatin1(unsigned char b) {
    return (b & 0xE0U) == 0x80U;
}

#if defined(__SSE2__)
// The same for sixteen bytes at once: 0xFF where a byte differs.
inline __m128i DiffersFromLatin1(__m128i chunk) {
    return _mm_cmpeq_epi8(_mm_and_si128(chunk, _mm_set1_epi8(static_cast<char>(0xE0))),
                          _mm_set1_epi8(static_cast<char>(0x80)));
}
#endif

// Bytes widened into out as Latin-1, here rather than by the general conversion: nearly every
// output item takes this way. False when they held a byte where Windows-1252 and Latin-1
// differ, found in the same pass: out then holds nothing of use.
bool WidenLatin1(std::string_view bytes, char16_t* out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    if (bytes.size() >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i hits = zero;
        const auto widen = [&](const char* from, char16_t* to) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            hits = _mm_or_si128(hits, DiffersFromLatin1(chunk));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(chunk, zero));
        };
        for (; end - p > 16; p += 16, out += 16) widen(p, out);
        // The last sixteen bytes, over some already widened: no byte at a time for the rest.
        widen(end - 16, out + (end - p) - 16);
        return _mm_movemask_epi8(hits) == 0;
    }
#endif
    unsigned hit = 0;
    for (; p < end; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        *out++ = b;
        hit |= DiffersFromLatin1(b) ? 1U : 0U;
    }
    return hit == 0;
}

}  // namespace

// Sixteen bytes at a time where the processor can (eight elsewhere): output is checked in bulk.
bool HasWindows1252OnlyBytes(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(DiffersFromLatin1(chunk)) != 0) return true;
    }
#else
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t x = (word & (0xE0 * kOnes)) ^ (0x80 * kOnes);  // zero byte: in range
        if (((x - kOnes) & ~x & (0x80 * kOnes)) != 0) return true;
    }
#endif
    for (; p < end; ++p) {
        if (DiffersFromLatin1(static_cast<unsigned char>(*p))) return true;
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

SharedItemStrings::~SharedItemStrings() {
    Clear();
}

// Room for an item of this many characters and the NUL that ends it, as it ends Qt's own
// strings, and for where it ends.
char16_t* SharedItemStrings::Room(qsizetype characters) {
    if (capacity_ - used_ <= characters) Grow(characters + 1);
    if (count_ == ends_.size()) ends_.resize(std::max<std::size_t>(64, 2 * ends_.size()));
    return data_ + used_;
}

void SharedItemStrings::Grow(qsizetype needed) {
    constexpr qsizetype kFirstCapacity = 4096;
    // The strings' references to the block are counted in an int, and every item takes at
    // least one character: a block of no more characters holds no more items than that.
    constexpr qsizetype kMostCharacters = std::numeric_limits<int>::max();
    if (needed > kMostCharacters - used_) throw std::length_error("too much text at once");
    const qsizetype capacity = std::min(
        std::max({used_ + needed, 2 * capacity_, nextCapacity_, kFirstCapacity}), kMostCharacters);
    // No string shares the block yet, so it may move.
    const auto [block, data] = block_ == nullptr
                                   ? QTypedArrayData<char16_t>::allocate(capacity)
                                   : QTypedArrayData<char16_t>::reallocateUnaligned(
                                         block_, data_, capacity, QArrayData::KeepSize);
    if (block == nullptr) throw std::bad_alloc();
    block_ = block;
    data_ = data;
    capacity_ = capacity;
}

void SharedItemStrings::Append(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    // Every item but a few takes this way: nothing to make room for, and Latin-1 only.
    const bool fits = capacity_ - used_ > size && count_ < ends_.size();
    if (fits && WidenLatin1(bytes, data_ + used_)) [[likely]] {
        Commit(size);
        return;
    }
    AppendSlowly(bytes);
}

[[gnu::noinline]] void SharedItemStrings::AppendSlowly(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (WidenLatin1(bytes, Room(size))) {
        Commit(size);
        return;
    }
    const QString text = ToQString(bytes);
    std::copy_n(text.utf16(), text.size(), Room(text.size()));
    Commit(text.size());
}

void SharedItemStrings::MoveInto(QStringList& strings) {
    if (count_ != 0) MoveBlockInto(strings);
}

QTypedArrayData<char16_t>* SharedItemStrings::MoveBlockInto(QStringList& strings) {
    // The block keeps only what the strings hold: they may outlive many more.
    if (capacity_ - used_ > used_ / 4) {
        const auto [block, data] = QTypedArrayData<char16_t>::reallocateUnaligned(
            block_, data_, used_, QArrayData::KeepSize);
        if (block != nullptr) {
            block_ = block;
            data_ = data;
        }
    }
    // Made room for first and filled in place: appending one by one costs as much again.
    const qsizetype first = strings.size();
    strings.resize(first + static_cast<qsizetype>(count_));
    QString* out = strings.data() + first;
    // One reference for each string, set before any of them exists; the block is theirs now.
    block_->ref_.storeRelaxed(static_cast<int>(count_));
    qsizetype start = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const qsizetype end = ends_[i];
        *out++ = QString(QStringPrivate(block_, data_ + start, end - start));
        start = end + 1;
    }
    // With some room to spare: the next slice is seldom exactly as long.
    nextCapacity_ = used_ + used_ / 8;
    QTypedArrayData<char16_t>* const block = block_;
    block_ = nullptr;
    data_ = nullptr;
    used_ = 0;
    capacity_ = 0;
    count_ = 0;
    return block;
}

void SharedItemStrings::HandOut(const std::function<void(const QStringList&)>& take) {
    if (count_ == 0) return;
    const auto references = static_cast<int>(count_);
    handed_.clear();
    // The block may have moved on its way: the one the strings share.
    QTypedArrayData<char16_t>* const block = MoveBlockInto(handed_);
    try {
        take(handed_);
    } catch (...) {
        handed_.clear();
        throw;
    }
    if (!handed_.isDetached()) {
        // take kept the list itself: its strings stay as they are.
        handed_ = QStringList();
        return;
    }
    // Each string's reference would be dropped one by one, every one an atomic operation on
    // the same block. The strings are ended without that instead, by making each an empty
    // string in its place, and the block loses all their references in one step.
    for (QString* string = handed_.data(); string != handed_.data() + references; ++string) {
        new (string) QString();
    }
    if (block->ref_.fetchAndSubOrdered(references) == references) {
        QTypedArrayData<char16_t>::deallocate(block);
    }
    handed_.clear();
}

void SharedItemStrings::Clear() {
    if (block_ != nullptr) QTypedArrayData<char16_t>::deallocate(block_);
    block_ = nullptr;
    data_ = nullptr;
    used_ = 0;
    capacity_ = 0;
    count_ = 0;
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
