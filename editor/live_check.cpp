#include "editor/live_check.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include "editor/editor_text.h"
#include "engine/command_table.h"
#include "platform/message_boxes.h"

namespace corvelle {

namespace {

constexpr unsigned long kMarkerMask = 1ul << LiveCheck::kMarker;

// Where a line lands when lines are added (added > 0) or taken (added < 0) after line at.
int Shifted(int line, int at, int added) {
    if (line <= at) return line;
    if (added < 0 && line <= at - added) return at;  // its line break went: joined to at
    return line + added;
}

}  // namespace

LiveCheck::LiveCheck(QsciScintilla& editor) : QObject(&editor), editor_(editor) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &LiveCheck::JudgePending);
    connect(&editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int, int, int,
                   int, int) { OnModified(position, type, length, linesAdded); });
}

LineVerdict LiveCheck::Judge(std::string_view scriptLine) {
    int answer = 0;
    if (PrefixLength(scriptLine) != 0) {
        answer =
            PrefixMatchesAnswer(scriptLine, box::kAnswerYes) ? box::kAnswerYes : box::kAnswerNo;
    }
    return JudgeLine(scriptLine, answer);
}

bool LiveCheck::IsRejected(int line) const {
    return (Sci(editor_, QsciScintillaBase::SCI_MARKERGET, line) & kMarkerMask) != 0;
}

QString LiveCheck::Reason(int line) const {
    const ScriptLineSpan span = ScriptLineAround(editor_, line);
    const ScriptLineText text(WidgetText(editor_), span.start, span.end);
    return QString::fromUtf8(Judge(text.Bytes()).Reason());
}

void LiveCheck::OnModified(int position, int type, int length, int linesAdded) {
    if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) ==
        0) {
        return;
    }
    (void)length;
    const int line =
        static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    if (first_ <= last_) {
        first_ = Shifted(first_, line, linesAdded);
        last_ = Shifted(last_, line, linesAdded);
    }
    Touch(line, line + std::max(linesAdded, 0));
}

void LiveCheck::Touch(int first, int last) {
    if (first_ > last_) {
        first_ = first;
        last_ = last;
    } else {
        first_ = std::min(first_, first);
        last_ = std::max(last_, last);
    }
    timer_.start();
}

void LiveCheck::JudgePending() {
    timer_.stop();
    if (first_ > last_) return;
    const int first = first_, last = last_;
    first_ = 0;
    last_ = -1;
    JudgeLines(first, last);
    emit Judged();
}

void LiveCheck::JudgeLines(int first, int last) {
    const int lines = static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_GETLINECOUNT));
    last = std::min(last, lines - 1);
    Sci(editor_, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    const std::string_view text = WidgetText(editor_);
    for (int line = first; line <= last;) {
        const ScriptLineSpan span = ScriptLineAround(editor_, line);
        const bool rejected = !Judge(ScriptLineText(text, span.start, span.end).Bytes()).ok;
        // The span's text, and its line ends but the last, carry the underline.
        Sci(editor_, QsciScintillaBase::SCI_INDICATORCLEARRANGE, span.start,
            span.end - span.start + 1);
        if (rejected) {
            Sci(editor_, QsciScintillaBase::SCI_INDICATORFILLRANGE, span.start,
                span.end - span.start);
        }
        for (int l = span.firstLine; l <= span.lastLine; ++l) {
            const bool marked = IsRejected(l);
            if (rejected && !marked) {
                Sci(editor_, QsciScintillaBase::SCI_MARKERADD, l, kMarker);
            } else if (!rejected && marked) {
                Sci(editor_, QsciScintillaBase::SCI_MARKERDELETE, l, kMarker);
            }
        }
        line = span.lastLine + 1;
    }
}

}  // namespace corvelle
