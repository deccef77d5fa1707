/*
 * Keeps one range of waiting lines, first_ to last_, and turns it into markers and underlines. An
 * edit moves the range, widens it and starts the timer; the timer judges as far as the bottom of
 * the screen, while IsRejected and JudgePending judge as far as they need. All of them go through
 * JudgeThrough, which works from the top of the range down, so what is left waiting is still one
 * range.
 */
#include "editor/live_check.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <limits>

#include "editor/editor_text.h"
#include "engine/line_parser.h"
#include "platform/seam/message_boxes.h"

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
    connect(&timer_, &QTimer::timeout, this, &LiveCheck::JudgeShown);
    connect(&editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int, int, int,
                   int, int) { OnModified(position, type, length, linesAdded); });
}

LineVerdict LiveCheck::Judge(std::string_view scriptLine) {
    const ParsedLine parsed = ParseLine(scriptLine);
    int answer = 0;
    if (!parsed.prefix.empty()) {
        // A prefix that does not run after Yes is judged under No, so the command behind it is
        // still checked.
        answer = parsed.RunsAfter(box::kAnswerYes) ? box::kAnswerYes : box::kAnswerNo;
    }
    return JudgeLine(scriptLine, answer);
}

bool LiveCheck::HasMark(int line) const {
    return (Sci(editor_, QsciScintillaBase::SCI_MARKERGET, line) & kMarkerMask) != 0;
}

bool LiveCheck::IsRejected(int line) {
    JudgeThrough(line);
    return HasMark(line);
}

QString LiveCheck::Reason(int line) const {
    const ScriptLineSpan span = ScriptLineAround(editor_, line);
    const ScriptLineText text(WidgetText(editor_), span.start, span.end);
    // The marks hold no text, so the reason is worked out afresh, whether or not the line is
    // waiting.
    return QString::fromUtf8(Judge(text.Bytes()).Reason());
}

void LiveCheck::OnModified(int position, int type, int length, int linesAdded) {
    // Scintilla also sends this notification for marker and indicator changes; without this test,
    // the marks set by Mark would queue their own lines again.
    if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) ==
        0) {
        return;
    }
    (void)length;
    const int line =
        static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    // The waiting range still has the numbering from before the edit, so it is shifted before the
    // new lines join it.
    if (first_ <= last_) {
        first_ = Shifted(first_, line, linesAdded);
        last_ = Shifted(last_, line, linesAdded);
    }
    Touch(line, line + std::max(linesAdded, 0));
}

void LiveCheck::Touch(int first, int last) {
    // An empty range is replaced, not merged: its first_ of 0 would pull the new range up to the
    // top of the text.
    if (first_ > last_) {
        first_ = first;
        last_ = last;
    } else {
        // There is one range, so lines between two distant edits are judged again too: 5 and 90
        // give 5 to 90.
        first_ = std::min(first_, first);
        last_ = std::max(last_, last);
    }
    // Starting again restarts the timer, so several changes in one event pass lead to one judging.
    timer_.start();
}

void LiveCheck::JudgePending() {
    timer_.stop();
    JudgeThrough(std::numeric_limits<int>::max());
}

void LiveCheck::JudgeShown() {
    timer_.stop();
    const long firstShown = Sci(editor_, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // The line cut off at the bottom counts as shown.
    const long shown = firstShown + Sci(editor_, QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    // Display lines and document lines differ when lines are wrapped or folded, hence the
    // conversion.
    JudgeThrough(static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, shown)));
}

void LiveCheck::JudgeThrough(int last) {
    if (first_ > last_ || last < first_) return;
    const int judged = JudgeLines(first_, std::min(last, last_));
    const int lines = static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_GETLINECOUNT));
    // The range may reach past the end of the text, so judging the final line also empties it.
    // Otherwise the rest waits: with 3 to 40 waiting and 22 judged last, 23 to 40 remain.
    if (judged >= last_ || judged + 1 >= lines) {
        first_ = 0;
        last_ = -1;
    } else {
        first_ = judged + 1;
    }
    emit Judged();
}

int LiveCheck::NextMarkedLine(int line) const {
    const long next = Sci(editor_, QsciScintillaBase::SCI_MARKERNEXT, line, kMarkerMask);
    return next < 0 ? std::numeric_limits<int>::max() : static_cast<int>(next);
}

int LiveCheck::NextUnderline(int position) const {
    if (Sci(editor_, QsciScintillaBase::SCI_INDICATORVALUEAT, kIndicator, position) != 0) {
        return position;
    }
    // Outside an underline, the end of the current stretch is where the next underline starts,
    // unless it is the end of the text.
    const long end = Sci(editor_, QsciScintillaBase::SCI_INDICATOREND, kIndicator, position);
    const long length = Sci(editor_, QsciScintillaBase::SCI_GETLENGTH);
    return end <= position || end >= length ? std::numeric_limits<int>::max()
                                            : static_cast<int>(end);
}

int LiveCheck::JudgeLines(int first, int last) {
    const int lines = static_cast<int>(Sci(editor_, QsciScintillaBase::SCI_GETLINECOUNT));
    last = std::min(last, lines - 1);
    Sci(editor_, QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
    const std::string_view text = WidgetText(editor_);
    // The text is walked directly, script line by script line; Scintilla is asked only where a
    // mark is or goes: most lines have none, and a message per line would cost more than the
    // judging does.
    const ScriptLineSpan firstSpan = ScriptLineAround(editor_, first);
    // Starts at the beginning of the script line, which may lie above first.
    std::size_t start = static_cast<std::size_t>(firstSpan.start);
    int line = firstSpan.firstLine;
    int nextMarked = NextMarkedLine(line);
    int nextUnderline = NextUnderline(static_cast<int>(start));
    while (line <= last) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        // Each lone CR or LF inside the script line begins another line on screen.
        const std::string_view content = text.substr(start, end - start);
        const int lastLine =
            line + static_cast<int>(std::count_if(content.begin(), content.end(),
                                                  [](char c) { return c == '\r' || c == '\n'; }));
        const int spanStart = static_cast<int>(start), spanEnd = static_cast<int>(end);
        const bool rejected = !Judge(ScriptLineText(text, spanStart, spanEnd).Bytes()).ok;
        // A position found earlier stays good while it lies ahead; Scintilla is asked again once
        // the walk has passed it.
        if (nextMarked < line) nextMarked = NextMarkedLine(line);
        if (nextUnderline < spanStart) nextUnderline = NextUnderline(spanStart);
        const bool marked = nextMarked <= lastLine;
        // The end counts as well, since Mark clears one position beyond the text.
        const bool underlined = nextUnderline <= spanEnd;
        if (rejected || marked || underlined) {
            Mark(spanStart, spanEnd, line, lastLine, rejected);
            // Mark may have changed what was found, so both are looked up again on the next line.
            nextMarked = -1;
            nextUnderline = -1;
        }
        // A text ending in a line break still gets its empty last line judged, because start then
        // equals the size and this returns one round later.
        if (end == text.size()) return lastLine;
        start = end + 2;
        line = lastLine + 1;
    }
    return line - 1;
}

void LiveCheck::Mark(int start, int end, int firstLine, int lastLine, bool rejected) {
    // The text, and its line ends but the last, carry the underline.
    Sci(editor_, QsciScintillaBase::SCI_INDICATORCLEARRANGE, start, end - start + 1);
    if (rejected) Sci(editor_, QsciScintillaBase::SCI_INDICATORFILLRANGE, start, end - start);
    for (int line = firstLine; line <= lastLine; ++line) {
        const bool marked = HasMark(line);
        // Scintilla stacks repeated adds of the same marker and a delete takes one copy, so a line
        // that has it is not given another.
        if (rejected && !marked) {
            Sci(editor_, QsciScintillaBase::SCI_MARKERADD, line, kMarker);
        } else if (!rejected && marked) {
            Sci(editor_, QsciScintillaBase::SCI_MARKERDELETE, line, kMarker);
        }
    }
}

}  // namespace corvelle
