#include "platform/text_codec.h"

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

#if defined(__SSE2__)
// 0xFF where a byte of sixteen is above 0x7F: its top bit, which movemask reads, is set.
inline int NonAsciiMask(__m128i chunk) {
    return _mm_movemask_epi8(chunk);
}
#endif

// Bytes widened into out as ASCII, here rather than by the general conversion: nearly every
// output item takes this way. False when they held a byte above 0x7F, found in the same pass:
// out then holds nothing of use.
bool WidenAscii(std::string_view bytes, char16_t* out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    if (bytes.size() >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i hits = zero;
        const auto widen = [&](const char* from, char16_t* to) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            hits = _mm_or_si128(hits, chunk);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(chunk, zero));
        };
        for (; end - p > 16; p += 16, out += 16) widen(p, out);
        // The last sixteen bytes, over some already widened: no byte at a time for the rest.
        widen(end - 16, out + (end - p) - 16);
        return NonAsciiMask(hits) == 0;
    }
#endif
    unsigned hit = 0;
    for (; p < end; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        *out++ = b;
        hit |= b;
    }
    return hit < 0x80;
}

}  // namespace

// Sixteen bytes at a time where the processor can (eight elsewhere): output is checked in bulk.
bool HasNonAsciiBytes(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        if (NonAsciiMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) != 0) return true;
    }
#else
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080ULL) != 0) return true;
    }
#endif
    for (; p < end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    }
    return false;
}

QString ToQString(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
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
    // Every item but a few takes this way: nothing to make room for, and ASCII only.
    const bool fits = capacity_ - used_ > size && count_ < ends_.size();
    if (fits && WidenAscii(bytes, data_ + used_)) [[likely]] {
        Commit(size);
        return;
    }
    AppendSlowly(bytes);
}

[[gnu::noinline]] void SharedItemStrings::AppendSlowly(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (WidenAscii(bytes, Room(size))) {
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
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void AppendFromQString(std::string& bytes, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace corvelle
