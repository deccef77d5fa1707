#pragma once
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include "editor/editor_text.h"

namespace corvelle::bench {

// A few event passes: enough for the editor's styling and repaint after a change to finish.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The caret at a byte position, the editor focused and settled, as before a keystroke.
inline void CaretAt(QsciScintilla& editor, long position) {
    Sci(editor, QsciScintillaBase::SCI_GOTOPOS, position);
    editor.setFocus();
    Settle();
}

}  // namespace corvelle::bench
