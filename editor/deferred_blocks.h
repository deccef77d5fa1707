#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <functional>

class QTextBlock;
class QTextDocument;

namespace corvelle {

// Work done on every block of a document that changes: at once for a small change, in short
// idle slices for a large one (a loaded or pasted script), so that typing stays immediate and a
// long text never blocks the window. Blocks about to be painted can be asked for first.
class DeferredBlocks : public QObject {
    Q_OBJECT
public:
    // The block and its text (taken from one copy of the whole text when many blocks are done).
    using BlockWork = std::function<void(const QTextBlock&, QStringView)>;
    DeferredBlocks(QTextDocument& document, BlockWork work, QObject* parent);
    ~DeferredBlocks() override;

    // A change of the text: from, removed and added characters as the document reports them.
    void OnChange(int from, int removed, int added);
    // Every block again, in idle slices.
    void RedoAll();
    // The pending blocks between two positions, now.
    void DoNow(int from, int to);
    // Everything pending, now.
    void Finish();
    bool IsIdle() const { return pending_.isEmpty(); }
    // Time spent on the blocks so far, at once and in slices: what the work costs the window.
    qint64 BusyNs() const { return busyNs_; }

signals:
    // The last pending block is done.
    void Finished();

private:
    struct Range {
        int start, end;  // character positions, end exclusive
    };
    void Add(Range range);
    void Shift(int from, int removed, int added);
    void Slice();
    // Works from the range's start on until the clock runs out; returns where it stopped.
    int WorkFrom(int start, int end, qint64 budgetNs);
    void Schedule();
    void TakeSnapshot();

    QTextDocument& document_;
    BlockWork work_;
    QList<Range> pending_;  // sorted, disjoint
    QTimer timer_;
    qint64 busyNs_ = 0;
    // The whole text, copied once for a long run of blocks; cleared by any change.
    QString snapshot_;
    bool haveSnapshot_ = false;
};

}  // namespace corvelle
