/*
 * Stores items as bytes plus end offsets, and announces new rows in batches. Append only stores
 * and posts one flush, so rowCount lags behind the stored items until Flush runs.
 */
#include "windows/output_items.h"

#include <QTimer>

#include "platform/text_codec.h"

namespace corvelle {

OutputItems::OutputItems(QObject* parent) : QAbstractListModel(parent) {}

int OutputItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant OutputItems::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    return Text(index.row());
}

// Items ab and cde give ends 2 and 5, so row 1 is 3 bytes from 2. The view holds only until the
// next Append or Clear.
std::string_view OutputItems::Bytes(int row) const {
    const auto r = static_cast<std::size_t>(row);
    const std::size_t start = r == 0 ? 0 : ends_[r - 1];
    return std::string_view(bytes_).substr(start, ends_[r] - start);
}

QString OutputItems::Text(int row) const {
    return ToQString(Bytes(row));
}

void OutputItems::Append(std::string_view item) {
    bytes_.append(item);
    ends_.push_back(bytes_.size());
    if (flushPosted_) return;
    flushPosted_ = true;
    QTimer::singleShot(0, this, &OutputItems::Flush);
}

void OutputItems::Flush() {
    flushPosted_ = false;
    const auto pending = static_cast<int>(ends_.size());
    // A direct Flush or Clear may have left nothing for the posted one.
    if (pending == rows_) return;
    beginInsertRows({}, rows_, pending - 1);
    rows_ = pending;
    endInsertRows();
}

void OutputItems::Clear() {
    beginResetModel();
    std::string().swap(bytes_);
    std::vector<std::size_t>().swap(ends_);
    rows_ = 0;
    endResetModel();
}

}  // namespace corvelle
