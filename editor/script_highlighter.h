#pragma once
#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <string_view>
#include <vector>

class QPalette;

namespace corvelle {

// The colours of the parts of a script line, chosen to read on the given palette.
struct ScriptColours {
    QColor command, prefix, comment, argument;
    // The underline of a line that the check rejects, and its margin mark.
    QColor rejected;
    static ScriptColours For(const QPalette& palette);
};

// How the parts of a script line are styled.
enum ScriptStyle : int {
    kPlainStyle = 0,  // text, an unknown word, line ends
    kCommandStyle,
    kPrefixStyle,
    kCommentStyle,
    kArgumentStyle,
};

// A run of one style over script line bytes, from its start to the next run's.
struct StyleRun {
    std::size_t start;
    ScriptStyle style;
};
// The runs of one script line (lone line breaks already dropped): the Y./N. prefix, the command
// word as the command table knows it, the argument after it; a comment as a whole.
std::vector<StyleRun> StyleRuns(std::string_view scriptLine);

// Styles the editor's text by the command table. Scintilla asks only for the text about to be
// shown, from where its styling last became stale.
class ScriptLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    ScriptLexer(const QPalette& palette, const QFont& font, QObject* parent);

    const char* language() const override { return "Corvelle script"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    void SetPalette(const QPalette& palette);
    void SetFont(const QFont& font);
    // Gives text typed into a line the style of the text before it, which the lexer will mostly
    // confirm when asked before the next paint: a change of style would make Scintilla lay the
    // whole line out again, which for a line of megabytes takes seconds. The styling stays stale
    // from there, so the lexer still has its say.
    void StyleTyped(int position, const char* text, int length);

private:
    // Where styling may start on the first script line: the old styles before the stale point
    // still hold when they agree with the new runs at both ends of each.
    int TrustedStart(const std::vector<std::pair<int, ScriptStyle>>& runs, int lineStart,
                     int staleFrom) const;
};

}  // namespace corvelle
