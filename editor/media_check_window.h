#pragma once
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "editor/media_check_model.h"
#include "engine/media_checker.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace corvelle {

// "Media Check": one row a media line or waiting line (its number, the line, the verdict, when
// it starts and what was found), a summary with the show's length, and the progress of a check
// that takes a while. Not modal.
class MediaCheckWindow : public QWidget {
    Q_OBJECT
public:
    // Columns of the list.
    enum Column {
        kLineColumn = MediaCheckModel::kLineColumn,
        kCommandColumn = MediaCheckModel::kCommandColumn,
        kVerdictColumn = MediaCheckModel::kVerdictColumn,
        kStartColumn = MediaCheckModel::kStartColumn,
        kDetailColumn = MediaCheckModel::kDetailColumn,
    };

    explicit MediaCheckWindow(QWidget* parent = nullptr);

    // A check starts: the rows of the last one go.
    void Begin();
    // The lines the check goes through, this many of them references.
    void SetLines(std::shared_ptr<const std::vector<MediaReference>> lines, std::size_t references);
    void AddDetails(std::vector<QString> details);
    void AddRows(const MediaCheckRow* rows, std::size_t count);
    void SetDone(std::size_t references);
    // length: how long the show runs; nothing when the check was cancelled.
    void Finish(const std::optional<ShowLength>& length);
    bool Checking() const { return checking_; }

    QTableView* List() const { return list_; }
    MediaCheckModel* Model() const { return model_; }
    QLabel* Summary() const { return summary_; }
    QProgressBar* Progress() const { return progress_; }
    QCheckBox* ShowWaiting() const { return showWaiting_; }

signals:
    // A row was double-clicked or Enter was pressed on it.
    void LineChosen(int lineNumber);
    // Escape during a check, or the window closed.
    void CancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowProgress();
    QString ProgressText() const;
    void FitColumns();

    QTableView* list_;
    MediaCheckModel* model_;
    QCheckBox* showWaiting_;
    QLabel* summary_;
    QProgressBar* progress_;
    QPushButton* close_;
    QTimer* progressDelay_;
    std::size_t references_ = 0;
    std::size_t done_ = 0;
    bool linesKnown_ = false;
    bool checking_ = false;
};

}  // namespace corvelle
