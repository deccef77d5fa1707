#include "editor/text_search.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace corvelle {

namespace {

QTextDocument::FindFlags Flags(SearchOptions options) {
    QTextDocument::FindFlags flags;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.backward) flags |= QTextDocument::FindBackward;
    return flags;
}

QTextCursor FindFrom(QTextDocument& document, const QString& text, const QTextCursor& from,
                     SearchOptions options) {
    QTextCursor found = document.find(text, from, Flags(options));
    if (!found.isNull()) return found;
    // Round the end of the text, as a search dialog goes on from the other end.
    QTextCursor start(&document);
    if (options.backward) start.movePosition(QTextCursor::End);
    return document.find(text, start, Flags(options));
}

bool IsMatch(const QTextCursor& selection, const QString& text, SearchOptions options) {
    return selection.hasSelection() &&
           selection.selectedText().compare(
               text, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

bool FindInEditor(QPlainTextEdit& editor, const QString& text, SearchOptions options) {
    if (text.isEmpty()) return false;
    const QTextCursor found = FindFrom(*editor.document(), text, editor.textCursor(), options);
    if (found.isNull()) return false;
    editor.setTextCursor(found);
    editor.ensureCursorVisible();
    return true;
}

bool ReplaceInEditor(QPlainTextEdit& editor, const QString& text, const QString& replacement,
                     SearchOptions options) {
    QTextCursor selection = editor.textCursor();
    if (!IsMatch(selection, text, options)) {
        FindInEditor(editor, text, options);
        return false;
    }
    selection.insertText(replacement);
    editor.setTextCursor(selection);
    FindInEditor(editor, text, options);
    return true;
}

int ReplaceAllInEditor(QPlainTextEdit& editor, const QString& text, const QString& replacement,
                       SearchOptions options) {
    if (text.isEmpty()) return 0;
    QTextDocument& document = *editor.document();
    options.backward = false;
    QTextCursor edit(&document);
    int count = 0;
    QTextCursor found = document.find(text, 0, Flags(options));
    while (!found.isNull()) {
        if (count == 0) edit.beginEditBlock();
        found.insertText(replacement);
        ++count;
        // On from the end of the replacement, so that a replacement holding the text is not
        // replaced again.
        found = document.find(text, found.position(), Flags(options));
    }
    if (count > 0) edit.endEditBlock();
    return count;
}

}  // namespace corvelle
