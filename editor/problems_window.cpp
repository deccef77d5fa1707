/*
 * Shows problem rows in a table that is filled in batches. Add collects rows in pending_ and
 * starts a zero-delay timer; Flush moves them to rows_, the only rows the view can see. The
 * model's insert and reset signals make the window rewrite its summary, and activating a row emits
 * LineChosen with that row's script line.
 */
#include "editor/problems_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/line_list_view.h"
#include "editor/window_placement.h"

namespace corvelle {

ProblemsModel::ProblemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ProblemsModel::Clear() {
    // Waiting rows go as well, or a flush already scheduled would bring them into the cleared
    // list. flushScheduled_ stays set because that timer still fires, and it then takes in
    // whatever was added since.
    pending_.clear();
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ProblemsModel::Add(std::int64_t line, QString text) {
    pending_.push_back({line, std::move(text)});
    // One timer serves the whole batch: 500 calls before the next event pass give one Flush that
    // inserts 500 rows.
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void ProblemsModel::Flush() {
    flushScheduled_ = false;
    // The timer can find nothing to do when ShowRows has flushed or Clear has run before it. An
    // insertion of no rows would give beginInsertRows a last row below the first.
    if (pending_.empty()) return;
    const int first = static_cast<int>(rows_.size());
    // Both ends are inclusive: with 3 rows present and 2 waiting, the new rows are 3 to 4.
    beginInsertRows({}, first, first + static_cast<int>(pending_.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
    // Emptied before endInsertRows sends its signal, since a slot calling Count would otherwise
    // count the moved rows twice.
    pending_.clear();
    endInsertRows();
}

int ProblemsModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProblemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ProblemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == kLineColumn) return QString::number(row.line);
    return row.text;
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == kLineColumn ? QString("Line") : QString("Problem");
}

ProblemsWindow::ProblemsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(new ProblemsModel(this)),
      list_(new QTableView(this)),
      summary_(new QLabel(this)) {
    setObjectName("Problems");
    setWindowTitle("Problems");
    list_->setObjectName("ProblemsList");
    list_->setAccessibleName("Problems of the last run");
    list_->setModel(model_);
    SetUpLineList(*list_);
    list_->setColumnWidth(ProblemsModel::kLineColumn,
                          list_->fontMetrics().horizontalAdvance("Line 99999"));
    summary_->setObjectName("ProblemsSummary");
    connect(list_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit LineChosen(model_->LineAt(index.row())); });
    // Flush reports through rowsInserted and Clear through modelReset, so the summary needs both.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ProblemsWindow::UpdateSummary);
    connect(model_, &QAbstractItemModel::modelReset, this, &ProblemsWindow::UpdateSummary);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("ProblemsClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary_, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    // The model has sent no signal yet, so the text for an empty list is set by hand.
    UpdateSummary();
    resize(560, 260);
}

void ProblemsWindow::ShowRows() {
    // Rows added just before this call may still be waiting for the timer; without the flush
    // rowCount could be 0 and no row would become current.
    model_->Flush();
    // A row that is already current is kept when the window is shown again.
    if (model_->rowCount() > 0 && !list_->currentIndex().isValid()) {
        list_->setCurrentIndex(model_->index(0, 0));
    }
    // The first time beside the editor, whose lines it names; later where the user puts it.
    if (!placed_ && parentWidget() != nullptr) PlaceBeside(*this, *parentWidget());
    placed_ = true;
    show();
    raise();
}

void ProblemsWindow::UpdateSummary() {
    const int rows = model_->rowCount();
    summary_->setText(rows == 0   ? QString("The last run reported no problems.")
                      : rows == 1 ? QString("1 problem in the last run.")
                                  : QString("%1 problems in the last run.").arg(rows));
}

void ProblemsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace corvelle
