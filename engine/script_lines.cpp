#include "engine/script_lines.h"

#include <algorithm>
#include <cstring>

namespace corvelle {

namespace {

// Runs take every line through here: memchr finds the breaks, and a line without any (nearly
// every line) is one copy.
const char* FindBreak(const char* from, const char* end) {
    const std::size_t size = static_cast<std::size_t>(end - from);
    const void* cr = std::memchr(from, '\r', size);
    const void* lf = std::memchr(from, '\n', size);
    if (cr == nullptr && lf == nullptr) return end;
    if (cr == nullptr) return static_cast<const char*>(lf);
    if (lf == nullptr) return static_cast<const char*>(cr);
    return std::min(static_cast<const char*>(cr), static_cast<const char*>(lf));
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

bool ScriptLines::NextEnded(std::string& line) {
    const std::size_t end = FindLineEnd(text_, start_);
    if (end == std::string_view::npos) return false;
    line.clear();
    AppendWithoutBreaks(line, text_.substr(start_, end - start_));
    start_ = end + 2;
    return true;
}

void ScriptLines::Last(std::string& line) const {
    line.clear();
    AppendWithoutBreaks(line, text_.substr(start_));
}

}  // namespace corvelle
