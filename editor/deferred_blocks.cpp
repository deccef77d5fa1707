#include "editor/deferred_blocks.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace corvelle {

namespace {

// A change over more blocks than this waits for idle time.
constexpr int kBlocksAtOnce = 64;
// Idle work starts once the text has been quiet this long: a long load arrives in many
// pieces, and slices between them would only slow it down.
constexpr int kQuietMs = 40;
// Beyond this many characters a block's text is cut from one copy of the whole text, which is
// much cheaper than asking each block for its own.
constexpr int kSnapshotChars = 64 * 1024;
// The idle work of one event pass, short enough to keep the gaps between passes small. The
// works with blocks pending (the check and the styling of one text) have their timers run in
// the same pass, so they share it.
constexpr qint64 kSliceNs = 6'000'000;

QList<const DeferredBlocks*>& AllWorks() {
    static QList<const DeferredBlocks*> works;
    return works;
}

}  // namespace

DeferredBlocks::DeferredBlocks(QTextDocument& document, BlockWork work, QObject* parent)
    : QObject(parent), document_(document), work_(std::move(work)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &DeferredBlocks::Slice);
    AllWorks().append(this);
}

DeferredBlocks::~DeferredBlocks() {
    AllWorks().removeOne(this);
}

void DeferredBlocks::OnChange(int from, int removed, int added) {
    haveSnapshot_ = false;
    snapshot_.clear();
    Shift(from, removed, added);
    const QTextBlock first = document_.findBlock(from);
    const QTextBlock last = document_.findBlock(from + added);
    const int blocks = (last.isValid() ? last.blockNumber() : document_.blockCount() - 1) -
                       (first.isValid() ? first.blockNumber() : 0) + 1;
    if (blocks <= kBlocksAtOnce) {
        QElapsedTimer clock;
        clock.start();
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            work_(block, block.text());
            if (block == last) break;
        }
        busyNs_ += clock.nsecsElapsed();
    } else {
        Add({from, from + added + 1});
    }
    if (!pending_.isEmpty()) Schedule();
}

void DeferredBlocks::RedoAll() {
    pending_ = {{0, document_.characterCount()}};
    Schedule();
}

void DeferredBlocks::DoNow(int from, int to) {
    if (pending_.isEmpty()) return;
    QList<Range> left;
    for (const Range& range : std::as_const(pending_)) {
        const int start = std::max(range.start, from);
        const int end = std::min(range.end, to);
        if (start >= end) {
            left.append(range);
            continue;
        }
        // Whole blocks are done: the range keeps what lies outside the blocks worked on.
        const QTextBlock first = document_.findBlock(start);
        const int firstStart = first.isValid() ? first.position() : start;
        const int stop = WorkFrom(start, end, std::numeric_limits<qint64>::max());
        if (range.start < firstStart) left.append({range.start, firstStart});
        if (stop < range.end) left.append({stop, range.end});
    }
    pending_ = left;
    if (pending_.isEmpty()) {
        timer_.stop();
        emit Finished();
    }
}

void DeferredBlocks::Finish() {
    timer_.stop();
    while (!pending_.isEmpty()) {
        const Range range = pending_.takeFirst();
        WorkFrom(range.start, range.end, std::numeric_limits<qint64>::max());
    }
    snapshot_.clear();
    haveSnapshot_ = false;
    emit Finished();
}

void DeferredBlocks::Add(Range range) {
    QList<Range> merged;
    bool placed = false;
    for (const Range& r : std::as_const(pending_)) {
        if (r.end < range.start) {
            merged.append(r);
        } else if (range.end < r.start) {
            if (!placed) merged.append(range), placed = true;
            merged.append(r);
        } else {
            range = {std::min(r.start, range.start), std::max(r.end, range.end)};
        }
    }
    if (!placed) merged.append(range);
    pending_ = merged;
}

void DeferredBlocks::Shift(int from, int removed, int added) {
    const auto map = [&](int position) {
        if (position < from) return position;
        if (position >= from + removed) return position - removed + added;
        return from;
    };
    QList<Range> shifted;
    for (const Range& range : std::as_const(pending_)) {
        const Range moved{map(range.start), map(range.end)};
        if (moved.start < moved.end) shifted.append(moved);
    }
    pending_ = shifted;
}

void DeferredBlocks::Schedule() {
    timer_.start(kQuietMs);
}

void DeferredBlocks::Slice() {
    const auto busy = std::count_if(AllWorks().cbegin(), AllWorks().cend(),
                                    [](const DeferredBlocks* work) { return !work->IsIdle(); });
    const qint64 budget = kSliceNs / std::max<qint64>(1, busy);
    QElapsedTimer clock;
    clock.start();
    while (!pending_.isEmpty()) {
        const qint64 left = budget - clock.nsecsElapsed();
        if (left <= 0) break;
        Range& range = pending_.first();
        range.start = WorkFrom(range.start, range.end, left);
        if (range.start >= range.end) pending_.removeFirst();
    }
    if (pending_.isEmpty()) {
        snapshot_.clear();
        haveSnapshot_ = false;
        emit Finished();
    } else {
        timer_.start(0);
    }
}

void DeferredBlocks::TakeSnapshot() {
    // Copying a long text costs a slice of its own: the works on the same text share one copy.
    // Every change clears each one's copy, so a copy that is there is the current text.
    for (const DeferredBlocks* work : std::as_const(AllWorks())) {
        if (work != this && &work->document_ == &document_ && work->haveSnapshot_) {
            snapshot_ = work->snapshot_;
            haveSnapshot_ = true;
            return;
        }
    }
    snapshot_ = document_.toRawText();
    haveSnapshot_ = true;
}

int DeferredBlocks::WorkFrom(int start, int end, qint64 budgetNs) {
    QElapsedTimer clock;
    clock.start();
    QTextBlock block = document_.findBlock(start);
    if (!haveSnapshot_ && end - start > kSnapshotChars) TakeSnapshot();
    // The work changes no text, so each block starts where the one before ends: asking a block
    // for its position searches the document and cost more than judging a short line.
    int position = block.isValid() ? block.position() : 0;
    int count = 0;
    while (block.isValid() && position < end) {
        // The length counts the block's separator.
        const int length = block.length();
        if (haveSnapshot_) {
            // The raw text holds each block at its position.
            work_(block, QStringView(snapshot_).mid(position, length - 1));
        } else {
            work_(block, block.text());
        }
        block = block.next();
        position += length;
        // The clock is read every few blocks: reading it costs as much as a short line.
        if ((++count & 15) == 0 && clock.nsecsElapsed() >= budgetNs) break;
    }
    busyNs_ += clock.nsecsElapsed();
    return block.isValid() ? position : std::max(end, start);
}

}  // namespace corvelle
