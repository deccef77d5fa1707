/*
 * Reads and writes the widget's raw bytes and translates between its lines and script lines.
 * Nothing is cached: each translation scans the text for CR LF pairs, so it costs time in
 * proportion to the text before the place asked for, or to all of it. Scans work on a view of the
 * widget's own buffer, which must not change meanwhile.
 */
#include "editor/editor_text.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstring>

namespace corvelle {

namespace {

// The number of CR LF pairs in text.
std::int64_t CountCrLf(std::string_view text) {
    // Looks for LF and then back for CR, so lone breaks are passed over: "a\r\nb\nc" counts 1. The
    // test against the start keeps lf[-1] inside the text when its first byte is LF.
    std::int64_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (found == nullptr) break;
        const char* lf = static_cast<const char*>(found);
        if (lf > text.data() && lf[-1] == '\r') ++count;
        p = lf + 1;
    }
    return count;
}

// The position just after the count-th CR LF, or the text's size when it has fewer.
std::size_t AfterCrLf(std::string_view text, std::int64_t count) {
    // In "ab\r\ncd" a count of 1 gives 4, and a count of 0 gives 0. A lone LF moves the search on
    // without being counted.
    std::size_t at = 0;
    while (count > 0) {
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos) return text.size();
        at = lf + 1;
        if (lf > 0 && text[lf - 1] == '\r') --count;
    }
    return at;
}

int LineCount(const QsciScintilla& editor) {
    return static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETLINECOUNT));
}

// True when the line ends in a lone CR or LF, which breaks the line on screen but not the
// script line.
bool EndsInLoneBreak(const QsciScintilla& editor, int line) {
    // The last line has no break after it.
    if (line + 1 >= LineCount(editor)) return false;
    // The line end position lies before the break, so the distance to the next line is 2 for CR LF
    // and 1 for a lone CR or LF.
    const long end = Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const long next = Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
    return next - end == 1;
}

}  // namespace

long Sci(const QsciScintilla& editor, unsigned int message, long wParam, long lParam) {
    return editor.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

void SetEditorBytes(QsciScintilla& editor, const std::string& bytes) {
    // A read-only Scintilla ignores changes to its text, so the state is lifted for the edit and
    // put back afterwards.
    const bool readOnly = editor.isReadOnly();
    editor.setReadOnly(false);
    Sci(editor, QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                         static_cast<std::uintptr_t>(bytes.size()), bytes.data());
    // Comes after both the clearing and the append, so that neither can be undone.
    Sci(editor, QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    Sci(editor, QsciScintillaBase::SCI_GOTOPOS, 0);
    editor.setReadOnly(readOnly);
}

void AppendEditorBytes(QsciScintilla& editor, const std::string& bytes) {
    if (bytes.empty()) return;
    const bool readOnly = editor.isReadOnly();
    // Remembered so that collection returns to what it was, not simply to on.
    const bool undo = Sci(editor, QsciScintillaBase::SCI_GETUNDOCOLLECTION) != 0;
    editor.setReadOnly(false);
    Sci(editor, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                         static_cast<std::uintptr_t>(bytes.size()), bytes.data());
    Sci(editor, QsciScintillaBase::SCI_SETUNDOCOLLECTION, undo ? 1 : 0);
    editor.setReadOnly(readOnly);
}

std::string_view WidgetText(const QsciScintilla& editor) {
    // Scintilla closes the gap in its buffer to hand out one contiguous run. Text needed across an
    // edit must be copied, as EditorBytes does.
    const auto* text = static_cast<const char*>(
        editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const auto length = static_cast<std::size_t>(Sci(editor, QsciScintillaBase::SCI_GETLENGTH));
    return text == nullptr ? std::string_view() : std::string_view(text, length);
}

std::string EditorBytes(const QsciScintilla& editor) {
    return std::string(WidgetText(editor));
}

ScriptLineSpan ScriptLineAround(const QsciScintilla& editor, int line) {
    const int lines = LineCount(editor);
    line = std::clamp(line, 0, lines - 1);
    int first = line;
    while (first > 0 && EndsInLoneBreak(editor, first - 1)) --first;
    int last = line;
    while (EndsInLoneBreak(editor, last)) ++last;
    return {static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, first)),
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, last)), first,
            last};
}

// The bytes are viewed in the widget's text or in assembled_, so the text must stay unchanged
// while this object is in use.
ScriptLineText::ScriptLineText(std::string_view widgetText, int start, int end)
    : start_(start), end_(end), source_(widgetText.substr(start, end - start)) {
    if (source_.find_first_of("\r\n") == std::string_view::npos) {
        bytes_ = source_;
        return;
    }
    assembled_.reserve(source_.size());
    for (const char c : source_) {
        if (c != '\r' && c != '\n') assembled_ += c;
    }
    bytes_ = assembled_;
}

int ScriptLineText::PositionOf(std::size_t index) const {
    // The same data pointer means that nothing was dropped, and an index is a plain offset.
    if (bytes_.data() == source_.data()) {
        return start_ + static_cast<int>(std::min(index, source_.size()));
    }
    // With "a\nb" starting at 10 the bytes are "ab": index 1 gives 12, and index 2 runs out and
    // gives the end, 13.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < source_.size(); ++i) {
        if (source_[i] == '\r' || source_[i] == '\n') continue;
        if (seen++ == index) return start_ + static_cast<int>(i);
    }
    return end_;
}

std::int64_t ScriptLineCount(const QsciScintilla& editor) {
    // The text after the last pair is a line even when empty, so an empty text has 1 line and
    // "a\r\n" has 2.
    return CountCrLf(WidgetText(editor)) + 1;
}

std::int64_t ScriptLineOfWidgetLine(const QsciScintilla& editor, int line) {
    const int start = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_POSITIONFROMLINE,
                                           std::clamp(line, 0, LineCount(editor) - 1)));
    // A line that starts right after the LF of a CR LF pair has counted it already.
    return CountCrLf(WidgetText(editor).substr(0, static_cast<std::size_t>(start))) + 1;
}

int WidgetLineOfScriptLine(const QsciScintilla& editor, std::int64_t scriptLine) {
    const std::string_view text = WidgetText(editor);
    const std::int64_t last = CountCrLf(text) + 1;
    const std::int64_t wanted = std::clamp<std::int64_t>(scriptLine, 1, last);
    const std::size_t at = AfterCrLf(text, wanted - 1);
    return static_cast<int>(Sci(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, at));
}

}  // namespace corvelle
