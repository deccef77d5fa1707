#pragma once
#include <QString>

class QsciScintilla;

namespace corvelle {

struct SearchOptions {
    // Off by default: command words are not case-sensitive either.
    bool matchCase = false;
    bool backward = false;
};

// Searches go through Scintilla's own search, which compares characters exactly (a no-break
// space is no space), apart from letter case when matchCase is off.

// Selects the next match after the selection (or the caret), or the previous one before it,
// going round the end of the text; false when the text holds no match.
bool FindInEditor(QsciScintilla& editor, const QString& text, SearchOptions options);

// Scrolls the selection into the part of the editor that is shown, the caret's end first.
void ShowSelection(QsciScintilla& editor);

// Replaces the selection when it is a match, then finds the next one; one undo step. False when
// nothing was replaced (the first match is then selected, if there is one).
bool ReplaceInEditor(QsciScintilla& editor, const QString& text, const QString& replacement,
                     SearchOptions options);

// Replaces every match as one undo step; returns how many there were.
int ReplaceAllInEditor(QsciScintilla& editor, const QString& text, const QString& replacement,
                       SearchOptions options);

}  // namespace corvelle
