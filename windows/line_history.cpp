/*
 * Moves one position through the stored lines; running a line puts it back at the end.
 */
#include "windows/line_history.h"

namespace corvelle {

void LineHistory::Add(const QString& line) {
    if (!line.isEmpty() && (lines_.isEmpty() || lines_.last() != line)) lines_.append(line);
    position_ = lines_.size();
    typed_.clear();
}

std::optional<QString> LineHistory::Older(const QString& current) {
    if (position_ == 0) return std::nullopt;
    // With lines a and b, Older gives b, a, then nothing; Newer gives b, then the saved text.
    if (position_ == lines_.size()) typed_ = current;
    return lines_.at(--position_);
}

std::optional<QString> LineHistory::Newer() {
    if (position_ >= lines_.size()) return std::nullopt;
    ++position_;
    return position_ == lines_.size() ? typed_ : lines_.at(position_);
}

}  // namespace corvelle
