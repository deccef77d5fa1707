#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace corvelle {

// The lines run before, recalled with Up and Down as a shell recalls them. Going back from the
// line being typed keeps it, and going forward past the newest line brings it back.
class LineHistory {
public:
    // A line that was run; an empty line, or the same as the newest, is not kept again.
    void Add(const QString& line);
    // The line before the one shown; nothing when there is none. current is what is typed.
    std::optional<QString> Older(const QString& current);
    // The line after the one shown, the typed line after the newest; nothing at the end.
    std::optional<QString> Newer();

private:
    QStringList lines_;
    qsizetype position_ = 0;  // lines_.size(): at the typed line
    QString typed_;
};

}  // namespace corvelle
