#pragma once
#include <QWidget>
#include <vector>

#include "engine/media_checker.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QTreeView;

namespace corvelle {

// "Media Check": one row a media line (its number, the line, the verdict and what was found),
// a summary, and the progress of a check that takes a while. Not modal.
class MediaCheckWindow : public QWidget {
    Q_OBJECT
public:
    // Columns of the list.
    enum Column { kLineColumn, kCommandColumn, kVerdictColumn, kDetailColumn };

    explicit MediaCheckWindow(QWidget* parent = nullptr);

    // A check of this many references starts: the rows of the last one go.
    void Begin(std::size_t references);
    void AddRow(int lineNumber, const QString& line, Verdict verdict, const QString& detail);
    void SetDone(std::size_t references);
    void Finish(bool cancelled);
    bool Checking() const { return checking_; }

    QTreeView* List() const { return list_; }
    QLabel* Summary() const { return summary_; }
    QProgressBar* Progress() const { return progress_; }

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

    QTreeView* list_;
    QStandardItemModel* model_;
    QLabel* summary_;
    QProgressBar* progress_;
    QPushButton* close_;
    QTimer* progressDelay_;
    std::vector<Verdict> verdicts_;
    std::size_t references_ = 0;
    std::size_t done_ = 0;
    bool checking_ = false;
};

}  // namespace corvelle
