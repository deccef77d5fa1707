#include "editor/script_highlighter.h"

#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>

#include "editor/editor_text.h"
#include "editor/live_check.h"
#include "engine/command_table.h"

namespace corvelle {

namespace {

constexpr char16_t kLineSeparator = 0x2028;

QTextCharFormat Coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// The index in the block's text of a position in its script line: a lone LF kept inside the
// line is a character of the text but none of the line.
int TextIndex(QStringView text, int linePosition) {
    int index = 0;
    for (int seen = 0; index < text.size(); ++index) {
        if (text[index].unicode() == kLineSeparator) continue;
        if (seen++ == linePosition) break;
    }
    return index;
}

void AddRange(QList<QTextLayout::FormatRange>& ranges, int start, int end,
              const QTextCharFormat& format) {
    if (end > start) ranges.append({start, end - start, format});
}

}  // namespace

ScriptStyles ScriptStyles::For(const QPalette& palette) {
    // Light text on a dark base wants lighter colours than the usual dark-on-light ones.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    ScriptStyles styles;
    styles.command = Coloured(dark ? QColor(0x82, 0xAA, 0xFF) : QColor(0x00, 0x33, 0xB3));
    styles.prefix = Coloured(dark ? QColor(0xE0, 0x8C, 0xE8) : QColor(0x87, 0x10, 0x94));
    styles.comment = Coloured(dark ? QColor(0x8C, 0xB8, 0x7A) : QColor(0x3A, 0x7A, 0x2A));
    styles.argument = Coloured(dark ? QColor(0xF0, 0xC6, 0x74) : QColor(0x8A, 0x4B, 0x00));
    styles.rejected.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    styles.rejected.setUnderlineColor(dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xD0, 0x00, 0x00));
    return styles;
}

LineParts SplitLine(QStringView blockText) {
    LineParts parts;
    if (blockText.startsWith(u';')) {
        parts.comment = true;
        return parts;
    }
    const std::string line = BlockTextToScriptLine(blockText);
    const std::size_t prefix = PrefixLength(line);
    parts.wordStart = TextIndex(blockText, static_cast<int>(prefix));
    parts.argumentStart = parts.wordStart;
    parts.command = MatchCommand(line, prefix);
    if (parts.command != nullptr) {
        parts.argumentStart =
            TextIndex(blockText, static_cast<int>(prefix + parts.command->word.size()));
    }
    return parts;
}

QList<QTextLayout::FormatRange> LineFormats(QStringView blockText, bool rejected,
                                            const ScriptStyles& styles) {
    QList<QTextLayout::FormatRange> ranges;
    const LineParts parts = SplitLine(blockText);
    if (parts.comment) {
        AddRange(ranges, 0, kToLineEnd, styles.comment);
    } else {
        AddRange(ranges, 0, parts.wordStart, styles.prefix);
        if (parts.command != nullptr) {
            AddRange(ranges, parts.wordStart, parts.argumentStart, styles.command);
            ranges.append({parts.argumentStart, kToLineEnd, styles.argument});
        }
    }
    if (rejected) {
        // The underline runs under the whole line, the unknown word included.
        const bool toEnd = !ranges.isEmpty() && ranges.last().length == kToLineEnd;
        if (!toEnd) {
            const int covered = ranges.isEmpty() ? 0 : ranges.last().start + ranges.last().length;
            ranges.append({covered, kToLineEnd, {}});
        }
        for (QTextLayout::FormatRange& range : ranges) range.format.merge(styles.rejected);
    }
    return ranges;
}

ScriptHighlighter::ScriptHighlighter(QTextDocument& document, const QPalette& palette,
                                     QObject* parent)
    : QObject(parent),
      document_(document),
      styles_(ScriptStyles::For(palette)),
      work_(
          document, [this](const QTextBlock& block, QStringView text) { Restyle(block, text); },
          this) {
    connect(&document, &QTextDocument::contentsChange, this, &ScriptHighlighter::OnChange);
}

void ScriptHighlighter::OnChange(int from, int removed, int added) {
    changeFrom_ = from;
    changeEnd_ = from + added;
    work_.OnChange(from, removed, added);
    changeFrom_ = changeEnd_ = -1;
}

void ScriptHighlighter::SetPalette(const QPalette& palette) {
    styles_ = ScriptStyles::For(palette);
    work_.RedoAll();
}

void ScriptHighlighter::Restyle(const QTextBlock& block) {
    Restyle(block, block.text());
}

void ScriptHighlighter::Restyle(const QTextBlock& block, QStringView text) {
    QTextLayout* layout = block.layout();
    if (layout == nullptr) return;
    const QList<QTextLayout::FormatRange> formats =
        LineFormats(text, LiveCheck::IsRejected(block), styles_);
    if (formats == layout->formats()) return;
    layout->setFormats(formats);
    const int start = block.position();
    const bool laidOutAnyway = start <= changeEnd_ && start + block.length() > changeFrom_;
    // Any other block is told to be laid out and drawn again; its text is unchanged. Doing so
    // for a block being edited would lay it out twice and redraw the whole view.
    if (!laidOutAnyway) document_.markContentsDirty(start, block.length());
}

}  // namespace corvelle
