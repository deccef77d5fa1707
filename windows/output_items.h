#pragma once
#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

namespace corvelle {

// The output list's items: their bytes in one buffer, each row's end noted, and text made only
// for the rows a view asks for. Items appended during one event pass become rows together, in
// one insertion, at the end of the pass.
class OutputItems : public QAbstractListModel {
    Q_OBJECT
public:
    explicit OutputItems(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Append(std::string_view item);
    // Makes every item appended so far a row now.
    void Flush();
    // Drops every item, shown or not yet, and frees their room.
    void Clear();

    // The row's bytes as the script wrote them, and its text as the list shows it.
    std::string_view Bytes(int row) const;
    QString Text(int row) const;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // one for each item, shown or pending
    int rows_ = 0;                   // how many of them the views know of
    bool flushPosted_ = false;
};

}  // namespace corvelle
