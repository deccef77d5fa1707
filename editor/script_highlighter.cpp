/*
 * Colours script text by parsing each script line and giving QScintilla one style number per run
 * of bytes. Scintilla asks through styleText, which finds the script lines in the stale stretch,
 * takes their parts from StyleRuns and turns the offsets into editor positions. SetPalette ties
 * the style numbers to colours. StyleTyped puts a provisional style on fresh input, which
 * styleText later confirms or replaces; both work with Scintilla's mark of how far the text is
 * styled.
 */
#include "editor/script_highlighter.h"

#include <Qsci/qsciscintilla.h>

#include <QPalette>

#include "editor/editor_text.h"
#include "engine/line_parser.h"

namespace corvelle {

ScriptColours ScriptColours::For(const QPalette& palette) {
    // Light text on a dark base wants lighter colours than the usual dark-on-light ones.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    ScriptColours colours;
    colours.command = dark ? QColor(0x82, 0xAA, 0xFF) : QColor(0x00, 0x33, 0xB3);
    colours.prefix = dark ? QColor(0xE0, 0x8C, 0xE8) : QColor(0x87, 0x10, 0x94);
    colours.comment = dark ? QColor(0x8C, 0xB8, 0x7A) : QColor(0x3A, 0x7A, 0x2A);
    colours.argument = dark ? QColor(0xF0, 0xC6, 0x74) : QColor(0x8A, 0x4B, 0x00);
    colours.rejected = dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xD0, 0x00, 0x00);
    return colours;
}

// Runs come in order of their start and carry no end, so the last one reaches to the end of the
// line. An unknown word takes the whole rest of the line as plain text, since without a command
// there is no argument to tell apart.
std::vector<StyleRun> StyleRuns(std::string_view line) {
    const ParsedLine parsed = ParseLine(line);
    if (parsed.comment) return {{0, kCommentStyle}};
    std::vector<StyleRun> runs;
    if (!parsed.prefix.empty()) runs.push_back({0, kPrefixStyle});
    if (parsed.command == nullptr) {
        runs.push_back({parsed.WordStart(), kPlainStyle});
        return runs;
    }
    runs.push_back({parsed.WordStart(), kCommandStyle});
    runs.push_back({parsed.ArgumentStart(), kArgumentStyle});
    return runs;
}

ScriptLexer::ScriptLexer(const QPalette& palette, const QFont& font, QObject* parent)
    : QsciLexerCustom(parent) {
    SetFont(font);
    SetPalette(palette);
}

// QScintilla sets up the colours and font of a style only when its description is not empty, so a
// style added to ScriptStyle needs a case here too.
QString ScriptLexer::description(int style) const {
    switch (style) {
        case kPlainStyle:
            return "Text";
        case kCommandStyle:
            return "Command word";
        case kPrefixStyle:
            return "Y. or N. prefix";
        case kCommentStyle:
            return "Comment";
        case kArgumentStyle:
            return "Argument";
        default:
            return {};
    }
}

void ScriptLexer::SetPalette(const QPalette& palette) {
    const ScriptColours colours = ScriptColours::For(palette);
    setDefaultPaper(palette.color(QPalette::Base));
    setPaper(palette.color(QPalette::Base), -1);
    setDefaultColor(palette.color(QPalette::Text));
    setColor(palette.color(QPalette::Text), kPlainStyle);
    setColor(colours.command, kCommandStyle);
    setColor(colours.prefix, kPrefixStyle);
    setColor(colours.comment, kCommentStyle);
    setColor(colours.argument, kArgumentStyle);
}

void ScriptLexer::SetFont(const QFont& font) {
    setDefaultFont(font);
    setFont(font, -1);
}

void ScriptLexer::StyleTyped(int position, const char* text, int length) {
    QsciScintilla* editor = this->editor();
    if (editor == nullptr || position <= 0 || length <= 0 || text == nullptr) return;
    // Only within a line: a new line is styled afresh anyway.
    if (std::string_view(text, static_cast<std::size_t>(length)).find_first_of("\r\n") !=
        std::string_view::npos) {
        return;
    }
    const long before = position - 1;
    const char previous = static_cast<char>(Sci(*editor, QsciScintillaBase::SCI_GETCHARAT, before));
    // At the start of a line the byte before belongs to the line above, whose style says nothing
    // about this one.
    if (previous == '\r' || previous == '\n') return;
    const long style = Sci(*editor, QsciScintillaBase::SCI_GETSTYLEAT, before);
    startStyling(position);
    setStyling(length, static_cast<int>(style));
    // setStyling moved Scintilla's end of styling past the typed text; moving it back makes the
    // lexer be asked about that text again.
    startStyling(position);
}

// Compares two bytes a run, so a long line costs little. With runs at 100, 105 and 120 and
// staleFrom 110, it looks at 100 and 104, then 105 and 109; if all agree styling starts at 110,
// otherwise at 100.
int ScriptLexer::TrustedStart(const std::vector<std::pair<int, ScriptStyle>>& runs, int lineStart,
                              int staleFrom) const {
    if (staleFrom <= lineStart) return lineStart;
    QsciScintilla& text = *editor();
    for (std::size_t i = 0; i < runs.size() && runs[i].first < staleFrom; ++i) {
        const int last =
            std::min(i + 1 < runs.size() ? runs[i + 1].first : staleFrom, staleFrom) - 1;
        if (last < runs[i].first) continue;
        const ScriptStyle style = runs[i].second;
        if (Sci(text, QsciScintillaBase::SCI_GETSTYLEAT, runs[i].first) != style ||
            Sci(text, QsciScintillaBase::SCI_GETSTYLEAT, last) != style) {
            return lineStart;
        }
    }
    return staleFrom;
}

void ScriptLexer::styleText(int start, int end) {
    QsciScintilla* editor = this->editor();
    if (editor == nullptr) return;
    const std::string_view text = WidgetText(*editor);
    // Read before the first startStyling, which moves this mark.
    const int staleFrom = static_cast<int>(Sci(*editor, QsciScintillaBase::SCI_GETENDSTYLED));
    const int lines = static_cast<int>(Sci(*editor, QsciScintillaBase::SCI_GETLINECOUNT));
    int line = static_cast<int>(Sci(*editor, QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    int at = -1;  // where the styling has got to
    std::vector<std::pair<int, ScriptStyle>> runs;
    while (line < lines) {
        const ScriptLineSpan span = ScriptLineAround(*editor, line);
        // The first script line is styled whatever end says; later ones only when they start
        // before it, and then whole.
        if (at >= 0 && span.start >= end) break;
        const ScriptLineText scriptLine(text, span.start, span.end);
        runs.clear();
        for (const StyleRun& run : StyleRuns(scriptLine.Bytes())) {
            if (run.start > scriptLine.Bytes().size()) break;
            runs.emplace_back(scriptLine.PositionOf(run.start), run.style);
        }
        const int next =
            span.lastLine + 1 < lines
                ? static_cast<int>(
                      Sci(*editor, QsciScintillaBase::SCI_POSITIONFROMLINE, span.lastLine + 1))
                : static_cast<int>(text.size());
        runs.emplace_back(span.end, kPlainStyle);  // the line end
        // Capped at the line's end, so the line end itself is styled afresh.
        if (at < 0) {
            at = TrustedStart(runs, span.start, std::min(staleFrom, span.end));
            startStyling(at);
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int runEnd = i + 1 < runs.size() ? runs[i + 1].first : next;
            // Skips empty runs and those before the trusted start. From 110, a run from 105 to 120
            // gets its last 10 bytes. Bytes ahead of the first run take that run's style.
            if (runEnd <= at) continue;
            setStyling(runEnd - at, runs[i].second);
            at = runEnd;
        }
        line = span.lastLine + 1;
    }
}

}  // namespace corvelle
