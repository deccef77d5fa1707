#include "editor/media_check_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/text_codec.h"

namespace corvelle {

namespace {

// A check that has not ended by then shows how far it has come.
constexpr int kProgressDelayMs = 500;

QIcon VerdictIcon(const QStyle& style, Verdict verdict) {
    switch (verdict) {
        case Verdict::kOk:
            return style.standardIcon(QStyle::SP_DialogApplyButton);
        case Verdict::kWarning:
            return style.standardIcon(QStyle::SP_MessageBoxWarning);
        case Verdict::kError:
            return style.standardIcon(QStyle::SP_MessageBoxCritical);
    }
    return {};
}

QStandardItem* ReadOnlyItem(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    // Long lines and findings are cut off in their column; the tip shows them whole.
    item->setToolTip(text);
    return item;
}

}  // namespace

MediaCheckWindow::MediaCheckWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      list_(new QTreeView(this)),
      model_(new QStandardItemModel(0, 4, this)),
      summary_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      close_(new QPushButton("Close", this)),
      progressDelay_(new QTimer(this)) {
    setObjectName("MediaCheck");
    setWindowTitle("Media Check");
    model_->setHorizontalHeaderLabels({"Line", "Command", "Verdict", "Details"});
    list_->setObjectName("MediaCheckList");
    list_->setAccessibleName("Media references");
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    summary_->setObjectName("MediaCheckSummary");
    progress_->setObjectName("MediaCheckProgress");
    progress_->setAccessibleName("Media check progress");
    progress_->hide();
    close_->setObjectName("MediaCheckClose");
    progressDelay_->setSingleShot(true);
    connect(progressDelay_, &QTimer::timeout, this, &MediaCheckWindow::ShowProgress);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(list_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit LineChosen(model_->item(index.row(), kLineColumn)->data(Qt::UserRole).toInt());
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    resize(760, 360);
}

void MediaCheckWindow::Begin(std::size_t references) {
    model_->removeRows(0, model_->rowCount());
    verdicts_.clear();
    references_ = references;
    done_ = 0;
    checking_ = true;
    progress_->hide();
    progress_->setRange(0, static_cast<int>(references));
    progress_->setValue(0);
    summary_->setText(ProgressText());
    progressDelay_->start(kProgressDelayMs);
}

void MediaCheckWindow::AddRow(int lineNumber, const QString& line, Verdict verdict,
                              const QString& detail) {
    QStandardItem* number = ReadOnlyItem(QString::number(lineNumber));
    number->setData(lineNumber, Qt::UserRole);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QStandardItem* verdictItem = ReadOnlyItem(VerdictName(verdict));
    verdictItem->setIcon(VerdictIcon(*style(), verdict));
    model_->appendRow({number, ReadOnlyItem(line), verdictItem, ReadOnlyItem(detail)});
    verdicts_.push_back(verdict);
    if (model_->rowCount() == 1) {
        list_->setCurrentIndex(model_->index(0, 0));
        for (int column = 0; column < kDetailColumn; ++column)
            list_->resizeColumnToContents(column);
    }
}

void MediaCheckWindow::SetDone(std::size_t references) {
    done_ = references;
    progress_->setValue(static_cast<int>(references));
    summary_->setText(ProgressText());
}

QString MediaCheckWindow::ProgressText() const {
    return QString("Checking %1 of %2 references...").arg(done_).arg(references_);
}

void MediaCheckWindow::ShowProgress() {
    if (checking_) progress_->show();
}

void MediaCheckWindow::Finish(bool cancelled) {
    checking_ = false;
    progressDelay_->stop();
    progress_->hide();
    const QString summary = ToQString(MediaSummary(verdicts_));
    summary_->setText(cancelled ? QString("Cancelled after %1 of %2 references: %3")
                                      .arg(done_)
                                      .arg(references_)
                                      .arg(summary)
                                : summary);
    for (int column = 0; column < kDetailColumn; ++column) list_->resizeColumnToContents(column);
}

void MediaCheckWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    if (checking_) {
        emit CancelRequested();
    } else {
        close();
    }
}

void MediaCheckWindow::closeEvent(QCloseEvent* event) {
    if (checking_) emit CancelRequested();
    event->accept();
}

}  // namespace corvelle
