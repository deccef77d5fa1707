/*
 * Shows a media check while it runs and its summary afterwards. A check is fed in through Begin,
 * SetLines, then repeated details, rows and counts, and ends with Finish; the rows go on to the
 * model, while the window keeps the counts for its progress text. Whether a check is under way
 * decides what Escape and closing do. The window does not stop a check itself: it emits
 * CancelRequested and leaves the rest to the receiver.
 */
#include "editor/media_check_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/line_list_view.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// A check that has not ended by then shows how far it has come.
constexpr int kProgressDelayMs = 500;

}  // namespace

MediaCheckWindow::MediaCheckWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      list_(new QTableView(this)),
      model_(new MediaCheckModel(*style(), this)),
      showWaiting_(new QCheckBox("Show waiting lines", this)),
      summary_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      close_(new QPushButton("Close", this)),
      progressDelay_(new QTimer(this)) {
    setObjectName("MediaCheck");
    setWindowTitle("Media Check");
    list_->setObjectName("MediaCheckList");
    list_->setAccessibleName("Media references");
    list_->setModel(model_);
    SetUpLineList(*list_);
    showWaiting_->setObjectName("MediaCheckShowWaiting");
    showWaiting_->setChecked(true);
    summary_->setObjectName("MediaCheckSummary");
    summary_->setWordWrap(true);
    progress_->setObjectName("MediaCheckProgress");
    progress_->setAccessibleName("Media check progress");
    progress_->hide();
    close_->setObjectName("MediaCheckClose");
    progressDelay_->setSingleShot(true);
    connect(progressDelay_, &QTimer::timeout, this, &MediaCheckWindow::ShowProgress);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(showWaiting_, &QCheckBox::toggled, model_, &MediaCheckModel::ShowWaiting);
    // The index counts shown rows, so the model has to translate it into a line number.
    connect(list_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit LineChosen(model_->LineNumberAt(index.row()));
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        // Rows are only appended, so first is 0 just when the list was empty. Later slices thus
        // leave the user's current row and column widths alone.
        if (first != 0) return;
        list_->setCurrentIndex(model_->index(0, 0));
        FitColumns();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(showWaiting_);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    resize(760, 360);
}

void MediaCheckWindow::Begin() {
    // The lines are not known yet, so the model is emptied without any; SetLines brings them
    // before the first row.
    model_->Reset(nullptr);
    references_ = 0;
    done_ = 0;
    linesKnown_ = false;
    checking_ = true;
    progress_->hide();
    // An empty range makes the bar a busy indicator until SetLines gives the real total.
    progress_->setRange(0, 0);
    summary_->setText(ProgressText());
    // Starting the timer again also restarts a delay still running from an earlier check.
    progressDelay_->start(kProgressDelayMs);
}

void MediaCheckWindow::SetLines(std::shared_ptr<const std::vector<MediaReference>> lines,
                                std::size_t references) {
    model_->Reset(std::move(lines));
    references_ = references;
    linesKnown_ = true;
    progress_->setRange(0, static_cast<int>(references));
    summary_->setText(ProgressText());
}

void MediaCheckWindow::AddDetails(std::vector<QString> details) {
    model_->AddDetails(std::move(details));
}

void MediaCheckWindow::AddRows(const MediaCheckRow* rows, std::size_t count) {
    model_->AddRows(rows, count);
}

void MediaCheckWindow::SetDone(std::size_t references) {
    // Hand-overs may repeat the same count; the bar and text are then left as they are.
    if (references == done_) return;
    done_ = references;
    progress_->setValue(static_cast<int>(references));
    summary_->setText(ProgressText());
}

QString MediaCheckWindow::ProgressText() const {
    if (!linesKnown_) return "Checking...";
    return QString("Checking %1 of %2 references...").arg(done_).arg(references_);
}

void MediaCheckWindow::ShowProgress() {
    // The bar appears only during a check, so a quick one ends without it flashing up.
    if (checking_) progress_->show();
}

// Clears the checking state first, so a later Escape closes the window instead of asking for
// another cancel. The problem count covers the rows that reached the model, which after a cancel
// may be only part of the check.
void MediaCheckWindow::Finish(const std::optional<ShowLength>& length) {
    checking_ = false;
    progressDelay_->stop();
    progress_->hide();
    const QString summary = ToQString(MediaSummary(model_->Problems(), model_->References()));
    if (!length) {
        // The summary is filled in last, so a percent sign in it cannot be taken for a
        // placeholder. With 12 of 40 done the text begins "Cancelled after 12 of 40 references".
        summary_->setText(QString("Cancelled after %1 of %2 references: %3")
                              .arg(done_)
                              .arg(references_)
                              .arg(summary));
    } else {
        summary_->setText(summary + ". " + ToQString(ShowLengthText(*length)));
    }
    // Fits again, because rows that came after the first slice may need wider columns.
    FitColumns();
}

// The short columns fit what the first rows hold; the details take the rest.
void MediaCheckWindow::FitColumns() {
    for (int column = 0; column < kDetailColumn; ++column) list_->resizeColumnToContents(column);
}

// During a check the first Escape only cancels and the window stays open with the rows found so
// far; once Finish has run, the next one closes it.
void MediaCheckWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    if (checking_) {
        emit CancelRequested();
    } else {
        close();
    }
}

// The button, Escape and the title bar all end up here, so a check under way is cancelled
// whichever way the window is closed.
void MediaCheckWindow::closeEvent(QCloseEvent* event) {
    if (checking_) emit CancelRequested();
    event->accept();
}

}  // namespace corvelle
