/*
 * Holds the rows of a media check and serves them to a table view. Rows are kept whole in one
 * vector, while a second one lists the indices of those shown, so waiting lines can be hidden and
 * brought back without a new check. A row carries only indices into the lines and details, so a
 * check has to supply its lines first, then details, then the rows that use them.
 */
#include "editor/media_check_model.h"

#include <QStyle>
#include <algorithm>

#include "platform/text_codec.h"

namespace corvelle {

// data() picks an icon by the numeric value of the verdict, so this order must follow that of
// Verdict.
MediaCheckModel::MediaCheckModel(const QStyle& style, QObject* parent)
    : QAbstractTableModel(parent),
      icons_{style.standardIcon(QStyle::SP_DialogApplyButton),
             style.standardIcon(QStyle::SP_MessageBoxWarning),
             style.standardIcon(QStyle::SP_MessageBoxCritical)} {}

// Null lines are fine until the first row is added, because the lines are looked up only through a
// row. The choice to show waiting lines survives a reset.
void MediaCheckModel::Reset(std::shared_ptr<const std::vector<MediaReference>> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    rows_.clear();
    shown_.clear();
    details_.clear();
    references_ = 0;
    problems_ = 0;
    endResetModel();
}

// Only ever appends, so the indices held by earlier rows stay valid. Views need no signal, as no
// row added so far uses the new texts.
void MediaCheckModel::AddDetails(std::vector<QString> details) {
    details_.insert(details_.end(), std::make_move_iterator(details.begin()),
                    std::make_move_iterator(details.end()));
}

void MediaCheckModel::AddRows(const MediaCheckRow* rows, std::size_t count) {
    std::vector<std::uint32_t> shown;
    for (std::size_t i = 0; i < count; ++i) {
        const MediaCheckRow& row = rows[i];
        if (!row.waiting) {
            ++references_;
            problems_ += row.verdict != Verdict::kOk ? 1 : 0;
        }
        // The index is the row's place after the insert below. With 10 rows held and waiting lines
        // hidden, a slice of three whose middle row waits adds 10 and 12.
        if (showWaiting_ || !row.waiting) {
            shown.push_back(static_cast<std::uint32_t>(rows_.size() + i));
        }
    }
    rows_.insert(rows_.end(), rows, rows + count);
    // When all new rows are hidden there is nothing to announce, and the range below would end
    // before it begins.
    if (shown.empty()) return;
    const int first = static_cast<int>(shown_.size());
    beginInsertRows({}, first, first + static_cast<int>(shown.size()) - 1);
    shown_.insert(shown_.end(), shown.begin(), shown.end());
    endInsertRows();
}

// Rebuilds the list of shown rows in one reset. An unchanged setting returns early, as a reset
// would cost the view its selection.
void MediaCheckModel::ShowWaiting(bool show) {
    if (show == showWaiting_) return;
    beginResetModel();
    showWaiting_ = show;
    shown_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (show || !rows_[i].waiting) shown_.push_back(static_cast<std::uint32_t>(i));
    }
    endResetModel();
}

// row counts shown rows and must be below rowCount(); it is not checked here.
int MediaCheckModel::LineNumberAt(int row) const {
    return (*lines_)[RowAt(row).line].lineNumber;
}

std::optional<StartTime> MediaCheckModel::StartOfLine(int lineNumber) const {
    // Rows come in the order of their lines, and a line without a row takes no time: it starts
    // when the next row does.
    const auto next = std::lower_bound(rows_.begin(), rows_.end(), lineNumber,
                                       [this](const MediaCheckRow& row, int number) {
                                           return (*lines_)[row.line].lineNumber < number;
                                       });
    if (next == rows_.end()) return std::nullopt;
    return next->start;
}

int MediaCheckModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int MediaCheckModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDetailColumn + 1;
}

QString MediaCheckModel::Text(const MediaCheckRow& row, int column) const {
    const MediaReference& line = (*lines_)[row.line];
    switch (column) {
        case kLineColumn:
            return QString::number(line.lineNumber);
        case kCommandColumn:
            return ToQString(line.line);
        case kVerdictColumn:
            return row.waiting ? QString() : QString(VerdictName(row.verdict));
        case kStartColumn:
            return ToQString(StartText(row.start));
        case kDetailColumn:
            return details_[row.detail];
    }
    return {};
}

QVariant MediaCheckModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MediaCheckRow& row = RowAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
        // Long lines and findings are cut off in their column; the tip shows them whole.
        case Qt::ToolTipRole:
            return Text(row, index.column());
        case Qt::DecorationRole:
            if (index.column() == kVerdictColumn && !row.waiting) {
                return icons_[static_cast<int>(row.verdict)];
            }
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == kLineColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::UserRole:
            return (*lines_)[row.line].lineNumber;
        default:
            return {};
    }
}

QVariant MediaCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[] = {"Line", "Command", "Verdict", "Starts at", "Details"};
    // The titles stand in the order of the Column enum and must change with it.
    return section >= 0 && section <= kDetailColumn ? QString(kTitles[section]) : QVariant();
}

}  // namespace corvelle
