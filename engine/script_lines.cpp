#include "engine/script_lines.h"

namespace corvelle {

namespace {

void AppendWithoutBreaks(std::string& buffer, std::string_view piece) {
    for (std::size_t start = 0; start < piece.size();) {
        const std::size_t stop = piece.find_first_of("\r\n", start);
        buffer.append(piece.substr(start, stop - start));
        if (stop == std::string_view::npos) break;
        start = stop + 1;
    }
}

}  // namespace

bool ScriptLines::NextEnded(std::string& line) {
    const std::size_t end = text_.find("\r\n", start_);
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
