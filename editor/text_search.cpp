/*
 * Finds and replaces text in a Scintilla editor, working in byte positions of its UTF-8 text. Each
 * search goes through SearchBetween, which picks Scintilla's search or the Qt one for a stretch of
 * text and a direction. The editor's selection is the state kept between calls: a find leaves its
 * match selected, and the next find or single replace starts from there. Replacing all ignores the
 * selection and walks the text from its start.
 */
#include "editor/text_search.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include "editor/editor_text.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Byte positions with the end exclusive; a start of -1 means no match.
struct Match {
    int start = -1, end = -1;
    bool Found() const { return start >= 0; }
};

// In UTF-8 each byte of a character beyond ASCII has its top bit set. An empty text counts as
// ASCII.
bool IsAscii(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Scintilla folds only ASCII letters when it ignores case; a search text with other letters
// is matched through Qt's case folding, on the same range of the widget's text.
Match FoldedSearch(QsciScintilla& editor, const QByteArray& text, int from, int to) {
    // The order of from and to only tells the direction; cutting out the range needs them
    // ascending.
    const int start = std::min(from, to), end = std::max(from, to);
    const std::string_view bytes = WidgetText(editor).substr(static_cast<std::size_t>(start),
                                                             static_cast<std::size_t>(end - start));
    const QString range = ToQString(bytes);
    const QString pattern = ToQString(std::string_view(text.constData(), text.size()));
    const qsizetype at = from <= to ? range.indexOf(pattern, 0, Qt::CaseInsensitive)
                                    : range.lastIndexOf(pattern, -1, Qt::CaseInsensitive);
    if (at < 0) return {};
    // Qt counts UTF-16 units and Scintilla counts bytes, so the text before the match is encoded
    // again to measure it: a match after a single "é" is at index 1 but byte 2. The length is
    // taken from the text found, not from the pattern, as the two cases of a letter can differ in
    // bytes.
    const int matchStart = start + static_cast<int>(range.left(at).toUtf8().size());
    return {matchStart,
            matchStart + static_cast<int>(range.mid(at, pattern.size()).toUtf8().size())};
}

// The first match between from and to; Scintilla searches backwards when to lies before from.
Match SearchBetween(QsciScintilla& editor, const QByteArray& text, int from, int to,
                    SearchOptions options) {
    if (!options.matchCase && !IsAscii(text)) return FoldedSearch(editor, text, from, to);
    // The flags stay set in the editor, so they are written before each search, 0 included.
    Sci(editor, QsciScintillaBase::SCI_SETSEARCHFLAGS,
        options.matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0);
    Sci(editor, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    const long found =
        editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                             static_cast<std::uintptr_t>(text.size()), text.constData());
    if (found < 0) return {};
    return {static_cast<int>(found),
            static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETTARGETEND))};
}

int Length(QsciScintilla& editor) {
    return static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETLENGTH));
}

// Starts beyond the selection, so that a match already selected is passed over. The second search
// covers the selection too, so a lone match is found again. With "ab ab" and bytes 3 to 5
// selected, searching forward for "ab" finds nothing from 5 on, then finds 0 to 2.
Match FindFrom(QsciScintilla& editor, const QByteArray& text, SearchOptions options) {
    const int selectionStart =
        static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETSELECTIONSTART));
    const int selectionEnd = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETSELECTIONEND));
    // Round the end of the text, as a search dialog goes on from the other end.
    if (options.backward) {
        const Match match = SearchBetween(editor, text, selectionStart, 0, options);
        return match.Found() ? match
                             : SearchBetween(editor, text, Length(editor), selectionStart, options);
    }
    const Match match = SearchBetween(editor, text, selectionEnd, Length(editor), options);
    return match.Found() ? match : SearchBetween(editor, text, 0, selectionEnd, options);
}

// The match has to fill the selection exactly: with "abc" selected, a search for "ab" ends one
// byte short and gives false.
bool SelectionIsMatch(QsciScintilla& editor, const QByteArray& text, SearchOptions options) {
    const int start = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETSELECTIONSTART));
    const int end = static_cast<int>(Sci(editor, QsciScintillaBase::SCI_GETSELECTIONEND));
    if (start == end) return false;
    const Match match = SearchBetween(editor, text, start, end, options);
    return match.start == start && match.end == end;
}

}  // namespace

bool FindInEditor(QsciScintilla& editor, const QString& text, SearchOptions options) {
    if (text.isEmpty()) return false;
    const Match match = FindFrom(editor, text.toUtf8(), options);
    if (!match.Found()) return false;
    Sci(editor, QsciScintillaBase::SCI_SETSEL, match.start, match.end);
    ShowSelection(editor);
    return true;
}

void ShowSelection(QsciScintilla& editor) {
    Sci(editor, QsciScintillaBase::SCI_SCROLLRANGE, Sci(editor, QsciScintillaBase::SCI_GETANCHOR),
        Sci(editor, QsciScintillaBase::SCI_GETCURRENTPOS));
}

bool ReplaceInEditor(QsciScintilla& editor, const QString& text, const QString& replacement,
                     SearchOptions options) {
    if (editor.isReadOnly() || !SelectionIsMatch(editor, text.toUtf8(), options)) {
        FindInEditor(editor, text, options);
        return false;
    }
    editor.replaceSelectedText(replacement);
    // Moves on to the next match; the result tells only of the replacement, not whether another
    // match was found.
    FindInEditor(editor, text, options);
    return true;
}

int ReplaceAllInEditor(QsciScintilla& editor, const QString& text, const QString& replacement,
                       SearchOptions options) {
    if (text.isEmpty() || editor.isReadOnly()) return 0;
    const QByteArray pattern = text.toUtf8();
    const QByteArray with = replacement.toUtf8();
    int count = 0;
    int from = 0;
    // The length is asked for in each round because replacements change it. The range is
    // ascending, so the backward option has no effect here.
    for (Match match = SearchBetween(editor, pattern, from, Length(editor), options); match.Found();
         match = SearchBetween(editor, pattern, from, Length(editor), options)) {
        // The undo group is opened at the first match, so a run without matches opens none, and
        // the check after the loop closes it only if it was opened.
        if (count++ == 0) editor.beginUndoAction();
        // Needed because FoldedSearch finds its match without setting Scintilla's target.
        Sci(editor, QsciScintillaBase::SCI_SETTARGETRANGE, match.start, match.end);
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                             static_cast<std::uintptr_t>(with.size()), with.constData());
        // On from the end of the replacement, so that a replacement holding the text is not
        // replaced again.
        from = match.start + static_cast<int>(with.size());
    }
    if (count > 0) editor.endUndoAction();
    return count;
}

}  // namespace corvelle
