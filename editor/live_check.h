#pragma once
#include <QObject>
#include <QTimer>
#include <string_view>

#include "engine/syntax_checker.h"

class QsciScintilla;

namespace corvelle {

// The check's verdict on every script line of the editor, kept up to date while the user types:
// after a change only the lines it touched are judged again, at the next event pass or when
// they are painted, whichever comes first. Lines that are not shown wait until they are shown or
// asked about, so a long text that arrives costs nothing for the part nobody looks at. The verdict
// is the checker's own (JudgeLine), so the marks and Syntax Check cannot disagree; unlike Syntax
// Check it goes on past the first rejected line and never shows a message. A rejected line gets
// a marker on each of its lines on screen and an indicator under its text; both move with edits,
// so they are the only record of the verdicts.
class LiveCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kMarker = 0;
    static constexpr int kIndicator = 8;  // the first indicator left to applications

    explicit LiveCheck(QsciScintilla& editor);

    // The verdict on a script line. A Y. or N. line is judged as if its branch were taken: the
    // answer a run will give is not known while the script is written.
    static LineVerdict Judge(std::string_view scriptLine);

    // Judges the line first when it is still waiting.
    bool IsRejected(int line);
    // Why the script line that holds the widget line is rejected; empty when it is not.
    QString Reason(int line) const;
    // Judges every waiting line now, shown or not.
    void JudgePending();
    // Judges the waiting lines that are on screen, and any waiting above them.
    void JudgeShown();
    // Widget lines to judge, for a change made without notifications.
    void Touch(int first, int last);

signals:
    // Lines were judged; some marks may have changed.
    void Judged();

private:
    void OnModified(int position, int type, int length, int linesAdded);
    // Judges the waiting lines up to the widget line last.
    void JudgeThrough(int last);
    // Judges the script lines over the widget lines first to last; gives the last widget line
    // judged, which is past last when the last script line goes on below it.
    int JudgeLines(int first, int last);
    bool HasMark(int line) const;
    // The first marked widget line from line on, and the first underlined position from
    // position on; the largest int when there is none.
    int NextMarkedLine(int line) const;
    int NextUnderline(int position) const;
    // Sets or clears the underline of a script line's text and the marks of its lines.
    void Mark(int start, int end, int firstLine, int lastLine, bool rejected);

    QsciScintilla& editor_;
    // The widget lines waiting to be judged, first to last; none when first > last.
    int first_ = 0, last_ = -1;
    QTimer timer_;
};

}  // namespace corvelle
