#pragma once
#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include "editor/deferred_blocks.h"

class QPalette;
class QTextBlock;
class QTextDocument;

namespace corvelle {

// How each part of a script line looks; colours chosen to read on the given palette.
struct ScriptStyles {
    QTextCharFormat command, prefix, comment, argument;
    // Laid over the others on a line that the check rejects.
    QTextCharFormat rejected;
    static ScriptStyles For(const QPalette& palette);
};

struct CommandEntry;

// Where the parts of a line stand in a block's text: the prefix before wordStart, the command
// word from wordStart to argumentStart (empty when the line holds no known word).
struct LineParts {
    bool comment = false;
    int wordStart = 0;
    int argumentStart = 0;
    const CommandEntry* command = nullptr;
};
LineParts SplitLine(QStringView blockText);

// The length of a range that runs to the end of its line, whatever the line's length: typing
// in a line then leaves its formats as they are, and Qt redraws only that line.
inline constexpr int kToLineEnd = 1 << 24;

// The formats of one line: the command word as the command table knows it, the Y./N. prefix,
// the argument, a comment, and the underline of a rejected line.
QList<QTextLayout::FormatRange> LineFormats(QStringView blockText, bool rejected,
                                            const ScriptStyles& styles);

// Styles the blocks of the editor's document. Styling changes no text: it is laid on the blocks'
// layouts, so it is neither an edit nor an undo step.
class ScriptHighlighter : public QObject {
    Q_OBJECT
public:
    ScriptHighlighter(QTextDocument& document, const QPalette& palette, QObject* parent);

    // New colours, for every block in idle slices.
    void SetPalette(const QPalette& palette);
    void Restyle(const QTextBlock& block);
    void Restyle(const QTextBlock& block, QStringView text);
    DeferredBlocks& Work() { return work_; }

private:
    void OnChange(int from, int removed, int added);

    QTextDocument& document_;
    // The text being changed, while the change is reported: its blocks are laid out again by
    // the document itself after the report, with whatever formats they hold by then.
    int changeFrom_ = -1, changeEnd_ = -1;
    ScriptStyles styles_;
    DeferredBlocks work_;
};

}  // namespace corvelle
