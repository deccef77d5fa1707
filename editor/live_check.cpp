#include "editor/live_check.h"

#include <QTextDocument>

#include "editor/editor_text.h"

namespace corvelle {

namespace {

// A block's user state holds its verdict; a new block has none yet.
constexpr int kPassed = 0;
constexpr int kRejected = 1;

}  // namespace

LiveCheck::LiveCheck(QTextDocument& document, std::function<int()> lastAnswer, QObject* parent)
    : QObject(parent),
      lastAnswer_(std::move(lastAnswer)),
      answerUsed_(lastAnswer_ ? lastAnswer_() : 0),
      work_(
          document, [this](const QTextBlock& block, QStringView text) { Judge(block, text); },
          this) {
    connect(&document, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { work_.OnChange(from, removed, added); });
}

bool LiveCheck::IsRejected(const QTextBlock& block) {
    return block.userState() == kRejected;
}

LineVerdict LiveCheck::VerdictOf(const QTextBlock& block) const {
    return JudgeLine(BlockTextToScriptLine(block.text()), answerUsed_);
}

void LiveCheck::Refresh() {
    const int answer = lastAnswer_ ? lastAnswer_() : 0;
    if (answer == answerUsed_) return;
    answerUsed_ = answer;
    work_.RedoAll();
}

void LiveCheck::Judge(const QTextBlock& block, QStringView text) {
    BlockTextToScriptLine(text, line_);
    const int state = JudgeLine(line_, answerUsed_).ok ? kPassed : kRejected;
    const int before = block.userState();
    if (state == before) return;
    QTextBlock(block).setUserState(state);
    if (state == kRejected || before == kRejected) emit VerdictChanged(block);
}

}  // namespace corvelle
