#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class QsciScintilla;

namespace corvelle {

// A Scintilla message with two plain numbers, as most messages take: spares every call the
// choice among QScintilla's overloads.
long Sci(const QsciScintilla& editor, unsigned int message, long wParam = 0, long lParam = 0);

// The editor text is UTF-8 with lines joined by CR LF; a lone CR or LF may stand inside a line.
// The widget holds exactly these bytes, its line ends included: it shows a lone CR or LF as a
// line break of its own, so one script line (the text between two CR LFs, which is what a run
// and the checker count) may take several lines on screen.

// Replaces the widget's text; undo cannot bring the old text back.
void SetEditorBytes(QsciScintilla& editor, const std::string& bytes);
// Adds text at the end, outside the undo history, also while the widget is read-only.
void AppendEditorBytes(QsciScintilla& editor, const std::string& bytes);
std::string EditorBytes(const QsciScintilla& editor);

// The widget's text in place: valid until the text next changes.
std::string_view WidgetText(const QsciScintilla& editor);

// A script line's place in the widget: its bytes run from start to end (before its CR LF, or to
// the end of the text), over the widget's lines firstLine to lastLine.
struct ScriptLineSpan {
    int start, end;
    int firstLine, lastLine;
};
// The script line that holds a line of the widget (clamped to the text).
ScriptLineSpan ScriptLineAround(const QsciScintilla& editor, int line);

// A script line as a run sees it: its lone CRs and LFs dropped. Positions in it map back to the
// widget's text.
class ScriptLineText {
public:
    ScriptLineText(std::string_view widgetText, int start, int end);
    std::string_view Bytes() const { return bytes_; }
    // The widget position of the byte at index (index == Bytes().size() gives the span's end).
    int PositionOf(std::size_t index) const;

private:
    int start_, end_;
    std::string_view bytes_;
    std::string_view source_;
    std::string assembled_;  // only when line breaks were dropped
};

// Script lines are numbered from 1, widget lines from 0.
std::int64_t ScriptLineCount(const QsciScintilla& editor);
std::int64_t ScriptLineOfWidgetLine(const QsciScintilla& editor, int line);
// The first widget line of a script line; a number past the end gives the last script line.
int WidgetLineOfScriptLine(const QsciScintilla& editor, std::int64_t scriptLine);

}  // namespace corvelle
