#pragma once
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/media_checker.h"

class QStyle;

namespace corvelle {

// One row of a check, as small as it can be: a check of a huge script has a row for each of
// hundreds of thousands of lines, and most of them share a detail.
struct MediaCheckRow {
    std::uint32_t line = 0;    // index into the checked lines
    std::uint32_t detail = 0;  // index into the details
    Verdict verdict = Verdict::kOk;
    bool waiting = false;  // a waiting line: no verdict of its own
    StartTime start;
};

// The rows of the Media Check window. Text is made only for the rows a view asks about.
class MediaCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kLineColumn, kCommandColumn, kVerdictColumn, kStartColumn, kDetailColumn };

    MediaCheckModel(const QStyle& style, QObject* parent);

    // A new check of these lines: the rows of the last one go.
    void Reset(std::shared_ptr<const std::vector<MediaReference>> lines);
    // Details are added before the rows that name them.
    void AddDetails(std::vector<QString> details);
    void AddRows(const MediaCheckRow* rows, std::size_t count);
    // Waiting lines are among the rows shown, or not.
    void ShowWaiting(bool show);

    int LineNumberAt(int row) const;
    std::size_t References() const { return references_; }
    std::size_t Problems() const { return problems_; }
    // When the line with this number starts, once its row or a later one has been added.
    std::optional<StartTime> StartOfLine(int lineNumber) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const MediaCheckRow& RowAt(int row) const { return rows_[shown_[row]]; }
    QString Text(const MediaCheckRow& row, int column) const;

    std::shared_ptr<const std::vector<MediaReference>> lines_;
    std::vector<MediaCheckRow> rows_;
    std::vector<std::uint32_t> shown_;  // indices into rows_, in order
    std::vector<QString> details_;
    QIcon icons_[3];  // by verdict, made once
    bool showWaiting_ = true;
    std::size_t references_ = 0;
    std::size_t problems_ = 0;
};

}  // namespace corvelle
