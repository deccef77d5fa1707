#pragma once
#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QTableView;

namespace corvelle {

// The failures of the last run, one row each: the script line that reported it and the text
// the output list showed. Rows come in at the next event pass, so a run that fails on every
// line of a long script pays for one view update, not one per line.
class ProblemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kLineColumn, kProblemColumn };
    explicit ProblemsModel(QObject* parent);

    void Clear();
    void Add(std::int64_t line, QString text);
    // Rows and rows still to come in.
    std::size_t Count() const { return rows_.size() + pending_.size(); }
    std::int64_t LineAt(int row) const { return rows_[static_cast<std::size_t>(row)].line; }
    // Takes in the rows still to come now.
    void Flush();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::int64_t line;
        QString text;
    };
    std::vector<Row> rows_;
    std::vector<Row> pending_;
    bool flushScheduled_ = false;
};

// "Problems": the list of what the last run could not carry out. Not modal.
class ProblemsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProblemsWindow(QWidget* parent);

    ProblemsModel* Model() const { return model_; }
    QTableView* List() const { return list_; }
    QLabel* Summary() const { return summary_; }
    // Brings the window up with the rows taken in and the first one current.
    void ShowRows();

signals:
    // A row was double-clicked or Enter was pressed on it.
    void LineChosen(std::int64_t line);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateSummary();

    ProblemsModel* model_;
    QTableView* list_;
    QLabel* summary_;
    bool placed_ = false;
};

}  // namespace corvelle
