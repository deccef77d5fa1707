#include "engine/script_lines.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvelle {

namespace {

// The first CR or LF in [from, end), or end. Every line of a run passes through here once, so
// sixteen bytes are looked at a time.
[[gnu::always_inline]] inline const char* FindBreak(const char* from, const char* end) {
    const char* p = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(breaks));
        if (mask != 0) return p + std::countr_zero(mask);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') return p;
    }
    return end;
}

void AppendWithoutBreaks(std::string& buffer, std::string_view piece) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    while (p < end) {
        const char* stop = FindBreak(p, end);
        buffer.append(p, stop);
        p = stop + 1;
    }
}

// The next CR LF at or after start, or npos.
std::size_t FindLineEnd(std::string_view text, std::size_t start) {
    while (start < text.size()) {
        const void* found = std::memchr(text.data() + start, '\r', text.size() - start);
        if (found == nullptr) return std::string_view::npos;
        const auto cr = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (cr + 1 < text.size() && text[cr + 1] == '\n') return cr;
        start = cr + 1;
    }
    return std::string_view::npos;
}

}  // namespace

bool ScriptLines::NextEnded(std::string_view& line, std::string& scratch) {
    const char* const begin = text_.data() + start_;
    const char* const end = text_.data() + text_.size();
    const char* const stop = FindBreak(begin, end);
    if (end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n') [[likely]] {
        // The first break ends the line: it is in the text as it stands.
        line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
        start_ += line.size() + 2;
        return true;
    }
    return NextAssembled(line, scratch);
}

// Apart, so that the way nearly every line takes needs no room for this one's work.
[[gnu::noinline]] bool ScriptLines::NextAssembled(std::string_view& line, std::string& scratch) {
    const std::size_t lineEnd = FindLineEnd(text_, start_);
    if (lineEnd == std::string_view::npos) return false;
    scratch.clear();
    AppendWithoutBreaks(scratch, text_.substr(start_, lineEnd - start_));
    line = scratch;
    start_ = lineEnd + 2;
    return true;
}

bool ScriptLines::NextEnded(std::string& line) {
    std::string_view view;
    if (!NextEnded(view, line)) return false;
    if (view.data() != line.data()) line.assign(view);
    return true;
}

void ScriptLines::Last(std::string& line) const {
    line.clear();
    AppendWithoutBreaks(line, text_.substr(start_));
}

}  // namespace corvelle
