#pragma once
#include <QObject>
#include <QTextBlock>
#include <functional>

#include "editor/deferred_blocks.h"
#include "engine/syntax_checker.h"

class QTextDocument;

namespace corvelle {

// The check's verdict on every line of the editor, kept up to date while the user types: only
// changed lines are judged again, a loaded text in idle slices. The verdict is the checker's own
// (JudgeLine), so the marks and Syntax Check cannot disagree; unlike Syntax Check it goes on
// past the first rejected line and never shows a message.
class LiveCheck : public QObject {
    Q_OBJECT
public:
    // lastAnswer: the answer of the last QUESTION, which decides whether Y. and N. lines count.
    LiveCheck(QTextDocument& document, std::function<int()> lastAnswer, QObject* parent);

    // True when the block has been judged and the check rejects it.
    static bool IsRejected(const QTextBlock& block);
    // The verdict with its reason, judged afresh.
    LineVerdict VerdictOf(const QTextBlock& block) const;
    // Judges every line again when the last answer is not the one the marks were made with.
    void Refresh();

    DeferredBlocks& Work() { return work_; }

signals:
    // A block was rejected, or no longer is.
    void VerdictChanged(const QTextBlock& block);

private:
    void Judge(const QTextBlock& block, QStringView text);

    std::function<int()> lastAnswer_;
    int answerUsed_;
    std::string line_;  // reused for every line judged
    DeferredBlocks work_;
};

}  // namespace corvelle
