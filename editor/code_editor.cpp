/*
 * Joins Scintilla's text widget to the script tools around it: lexer, live check, completion,
 * debugger markers, context menu and file drops. Text changes by two paths. Ordinary edits raise
 * SCN_MODIFIED, which has inserted text styled, while AppendText silences notifications and
 * reports its change itself. Methods that take or return a script line convert at their edge to
 * the widget lines that Scintilla counts, and work in widget lines or byte positions inside. Qt
 * events enter through the overrides at the end, which either act themselves or hand the event on
 * to QsciScintilla.
 */
#include "editor/code_editor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>
#include <algorithm>

#include "editor/completion.h"
#include "editor/dropped_file.h"
#include "editor/editor_text.h"
#include "editor/live_check.h"
#include "editor/script_highlighter.h"
#include "engine/command_table.h"
#include "engine/line_parser.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

// Margins, left to right.
constexpr int kMarkerMargin = 0;  // the debugger's
constexpr int kNumberMargin = 1;
constexpr int kCheckMargin = 2;

// Marker numbers double as bit positions: marker 1 is bit value 2 and marker 2 is bit value 4 in
// the margin masks and in what markersAtLine returns. Each must therefore differ from the others
// and from LiveCheck::kMarker.
constexpr int kBreakpointMarker = 1;
// Set in the constructor and put back by AppendText after its silent insertion; both need the same
// mask, or the notifications would change after the first load.
constexpr int kTextChanges =
    QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
constexpr int kCurrentLineMarker = 2;
constexpr int kPausedLineMarker = 3;  // in no margin's mask: drawn as the line's background

// The switch has no default, so a compiler can warn when a new enumerator is left out.
int MarkerNumber(CodeEditor::LineMarker marker) {
    switch (marker) {
        case CodeEditor::LineMarker::Breakpoint:
            return kBreakpointMarker;
        case CodeEditor::LineMarker::CurrentLine:
            return kCurrentLineMarker;
        case CodeEditor::LineMarker::PausedLine:
            break;
    }
    return kPausedLineMarker;
}

// Gives an empty list for null data or data without URLs, and leaves out URLs that are not local
// files, so callers need no checks of their own.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList files;
    if (mime == nullptr || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

// The dropped files the editor acts on itself: one script, or media files to insert.
bool TakesDrop(const QMimeData* mime) {
    const QStringList files = LocalFiles(mime);
    return std::any_of(files.begin(), files.end(), [](const QString& file) {
        return KindOfDroppedFile(file) != DroppedKind::Other;
    });
}

// Reduces a menu text to its plain label: "Select &All\tCtrl+A" becomes "Select All", as the part
// after the tab is the shortcut.
QString WithoutMnemonic(QString text) {
    return text.remove('&').section('\t', 0, 0);
}

}  // namespace

// The completion gets a callback rather than a folder, because SetDocumentFolderSource is called
// later, if at all; until then the callback yields an empty string.
CodeEditor::CodeEditor(QWidget* parent)
    : QsciScintilla(parent),
      lexer_(new ScriptLexer(palette(), font(), this)),
      liveCheck_(new LiveCheck(*this)),
      completion_(new Completion(
          *this, [this] { return documentFolder_ ? documentFolder_() : std::string(); })) {
    setUtf8(true);
    // New line ends are typed as CR LF, the pair that LineMarkers counts as the end of a script
    // line.
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    // Only text changes are of interest: styling and marks report nothing, which spares a
    // notification for every styled run of a long text.
    Sci(*this, SCI_SETMODEVENTMASK, kTextChanges);
    // The width starts at one pixel and tracking lets it grow with the widest line shown, so short
    // scripts get no needless horizontal scrolling.
    Sci(*this, SCI_SETSCROLLWIDTH, 1);
    Sci(*this, SCI_SETSCROLLWIDTHTRACKING, 1);
    // Ctrl+A is Save As here.
    if (QsciCommand* selectAll = standardCommands()->find(QsciCommand::SelectAll)) {
        // Key 0 unbinds the command within Scintilla. The event override and BuildContextMenu deal
        // with the other two places where the key would show up.
        selectAll->setKey(0);
    }
    setLexer(lexer_);
    SetUpMargins();
    ApplyFont();
    ApplyPalette();
    connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::UpdateNumberMarginWidth);
    connect(
        this, &QsciScintillaBase::SCN_MODIFIED, lexer_,
        [this](int position, int type, const char* text, int length, int, int, int, int, int, int) {
            // Deletions are reported too but bring no new text to style. Pieces added by
            // AppendText do not come through here, as it turns the notifications off.
            if ((type & SC_MOD_INSERTTEXT) != 0) lexer_->StyleTyped(position, text, length);
        });
    connect(this, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == kMarkerMargin)
                    emit MarkerMarginClicked(ScriptLineOfWidgetLine(*this, line));
            });
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::SetUpMargins() {
    setMarginType(kMarkerMargin, SymbolMargin);
    // The mask is 2 + 4 = 6, so this margin draws just the breakpoint and the arrow and leaves the
    // live check's mark to its own margin.
    setMarginMarkerMask(kMarkerMargin, (1 << kBreakpointMarker) | (1 << kCurrentLineMarker));
    setMarginSensitivity(kMarkerMargin, true);
    markerDefine(Circle, kBreakpointMarker);
    markerDefine(RightArrow, kCurrentLineMarker);
    markerDefine(Background, kPausedLineMarker);

    setMarginType(kNumberMargin, NumberMargin);
    setMarginMarkerMask(kNumberMargin, 0);

    setMarginType(kCheckMargin, SymbolMargin);
    setMarginMarkerMask(kCheckMargin, 1 << LiveCheck::kMarker);
    markerDefine(SmallRectangle, LiveCheck::kMarker);

    indicatorDefine(SquiggleIndicator, LiveCheck::kIndicator);
    setIndicatorDrawUnder(false, LiveCheck::kIndicator);
    UpdateNumberMarginWidth();
}

void CodeEditor::UpdateNumberMarginWidth() {
    // The width changes with the number of digits, not with every line a load adds.
    const int digits = static_cast<int>(QString::number(std::max(1, lines())).size());
    // Called for each change in the number of lines, so the last digit count is kept: going from
    // 98 to 99 lines stops here, going from 99 to 100 goes on.
    if (digits == numberDigits_) return;
    numberDigits_ = digits;
    // The width is measured from a string of nines with one digit to spare: 120 lines have three
    // digits and get the width of "9999".
    setMarginWidth(kNumberMargin, QString(digits + 1, '9'));
}

void CodeEditor::ApplyPalette() {
    const QPalette colours = palette();
    const ScriptColours script = ScriptColours::For(colours);
    lexer_->SetPalette(colours);
    setMarginsBackgroundColor(colours.color(QPalette::Window));
    setMarginsForegroundColor(colours.color(QPalette::WindowText));
    setIndicatorForegroundColor(script.rejected, LiveCheck::kIndicator);
    setMarkerBackgroundColor(script.rejected, LiveCheck::kMarker);
    setMarkerForegroundColor(script.rejected, LiveCheck::kMarker);
    // The debugger's three colours are fixed, while the others come from the palette and follow a
    // change of theme.
    setMarkerBackgroundColor(QColor(0xC0, 0x20, 0x20), kBreakpointMarker);
    setMarkerBackgroundColor(QColor(0xE0, 0xB0, 0x00), kCurrentLineMarker);
    setMarkerBackgroundColor(QColor(0xFF, 0xEE, 0x80), kPausedLineMarker);
    setCaretForegroundColor(colours.color(QPalette::Text));
    setSelectionBackgroundColor(colours.color(QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
}

void CodeEditor::ApplyFont() {
    const QFont font = this->font();
    lexer_->SetFont(font);
    setMarginsFont(font);
    // Sizes follow the font: with a height of 20 the marker margin is 20 wide, the check margin 10
    // and the gap before the text 4.
    const int symbols = QFontMetrics(font).height();
    setMarginWidth(kMarkerMargin, symbols);
    setMarginWidth(kCheckMargin, symbols / 2);
    // A little room between the check's mark and the text, which would otherwise touch it.
    Sci(*this, SCI_SETMARGINLEFT, 0, std::max(2, symbols / 5));
    // A digit count is at least 1, so 0 never matches it. This forces the width to be measured
    // again in the new font even when the number of lines is unchanged.
    numberDigits_ = 0;
    UpdateNumberMarginWidth();
}

void CodeEditor::AppendText(const std::string& bytes) {
    if (bytes.empty()) return;
    const int first = lines() - 1;
    Sci(*this, SCI_SETMODEVENTMASK, 0);
    AppendEditorBytes(*this, bytes);
    Sci(*this, SCI_SETMODEVENTMASK, kTextChanges);
    liveCheck_->Touch(first, lines() - 1);
    // linesChanged is not emitted while notifications are off, so the margin is widened by hand.
    UpdateNumberMarginWidth();
    emit textChanged();
}

void CodeEditor::GoToLine(std::int64_t scriptLine) {
    const int line = WidgetLineOfScriptLine(*this, scriptLine);
    setCursorPosition(line, 0);
    const int onScreen = static_cast<int>(Sci(*this, SCI_LINESONSCREEN));
    setFirstVisibleLine(std::max(0, line - onScreen / 2));
    setFocus();
}

std::int64_t CodeEditor::CaretScriptLine() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return ScriptLineOfWidgetLine(*this, line);
}

void CodeEditor::SetLineMarker(LineMarker marker, std::int64_t scriptLine, bool shown) {
    const int line = WidgetLineOfScriptLine(*this, scriptLine);
    if (shown) {
        // Scintilla stacks a marker added twice to a line, and one markerDelete removes a single
        // copy, so a second copy would survive being switched off.
        if (!HasLineMarker(marker, scriptLine)) markerAdd(line, MarkerNumber(marker));
    } else {
        markerDelete(line, MarkerNumber(marker));
    }
}

bool CodeEditor::HasLineMarker(LineMarker marker, std::int64_t scriptLine) const {
    const int line = WidgetLineOfScriptLine(*this, scriptLine);
    return (markersAtLine(line) & (1u << MarkerNumber(marker))) != 0;
}

void CodeEditor::ClearLineMarkers(LineMarker marker) {
    markerDeleteAll(MarkerNumber(marker));
}

std::vector<std::int64_t> CodeEditor::LineMarkers(LineMarker marker) const {
    // One walk through the text, counting the CR LFs before each marked line as it comes.
    std::vector<std::int64_t> scriptLines;
    const std::string_view text = WidgetText(*this);
    std::size_t counted = 0;  // the CR LFs before here are in scriptLine
    std::int64_t scriptLine = 1;
    const unsigned mask = 1u << MarkerNumber(marker);
    for (int line = markerFindNext(0, mask); line >= 0; line = markerFindNext(line + 1, mask)) {
        const auto start = static_cast<std::size_t>(Sci(*this, SCI_POSITIONFROMLINE, line));
        for (std::size_t at = text.find("\r\n", counted);
             at != std::string_view::npos && at < start; at = text.find("\r\n", at + 2)) {
            ++scriptLine;
            counted = at + 2;
        }
        // Widget lines split by a lone CR or LF belong to one script line, which is listed once:
        // the 2, 2, 3 above becomes 2, 3.
        if (scriptLines.empty() || scriptLines.back() != scriptLine)
            scriptLines.push_back(scriptLine);
    }
    return scriptLines;
}

void CodeEditor::AddContextEntries(const QList<QAction*>& entries, int position) {
    // The default -1 and positions past the end both mean append. The increment below keeps the
    // given order: A, B put at 1 into X, Y makes X, A, B, Y.
    if (position < 0 || position > contextEntries_.size()) position = contextEntries_.size();
    for (QAction* entry : entries) contextEntries_.insert(position++, entry);
}

QMenu* CodeEditor::BuildContextMenu(const QPoint& pos) {
    (void)pos;
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // Its usual key, Ctrl+A, is Save As here; the menu must not promise it.
        if (WithoutMnemonic(action->text()).compare("Select All", Qt::CaseInsensitive) == 0) {
            action->setShortcut({});
        }
    }
    // Taken before anything is inserted, so each entry lands above the standard ones and in order.
    // It is null for an empty menu, and inserting before null appends.
    QAction* firstStandard = menu->actions().value(0);
    for (QAction* entry : std::as_const(contextEntries_)) {
        if (entry == nullptr) {
            menu->insertSeparator(firstStandard);
        } else {
            // insertAction does not take ownership, so the entries outlive this menu and can go
            // into the next one.
            menu->insertAction(firstStandard, entry);
        }
    }
    if (!contextEntries_.isEmpty() && firstStandard != nullptr) {
        menu->insertSeparator(firstStandard);
    }
    return menu;
}

int CodeEditor::LineHeight() const {
    // LineAtY divides by this, so it must not be 0.
    return std::max(1, static_cast<int>(Sci(*this, SCI_TEXTHEIGHT, 0)));
}

int CodeEditor::LineAtY(int y) const {
    if (y < 0) return -1;
    const int visible = firstVisibleLine() + y / LineHeight();
    const int line = static_cast<int>(Sci(*this, SCI_DOCLINEFROMVISIBLE, visible));
    // Compares a display line with the count of text lines, which relies on wrapping being off, as
    // the constructor sets it.
    return visible < static_cast<int>(Sci(*this, SCI_GETLINECOUNT)) ? line : -1;
}

int CodeEditor::LineTop(int line) const {
    const int position = static_cast<int>(Sci(*this, SCI_POSITIONFROMLINE, line));
    return static_cast<int>(Sci(*this, SCI_POINTYFROMPOSITION, 0, position));
}

int CodeEditor::TextLeft() const {
    int left = 0;
    for (int margin = 0; margin < margins(); ++margin) left += marginWidth(margin);
    return left;
}

bool CodeEditor::IsMarkedRejected(int line) const {
    return liveCheck_->IsRejected(line);
}

void CodeEditor::FinishChecks() {
    liveCheck_->JudgePending();
}

QString CodeEditor::HelpAt(const QPoint& pos, int line) const {
    if (pos.x() < TextLeft()) return {};
    // The "close" query returns -1 when no character is near the point, so the empty space to the
    // right of a line shows no help.
    const int position =
        static_cast<int>(Sci(*this, SCI_CHARPOSITIONFROMPOINTCLOSE, pos.x(), pos.y()));
    if (position < 0) return {};
    const ScriptLineSpan span = ScriptLineAround(*this, line);
    const ScriptLineText text(WidgetText(*this), span.start, span.end);
    const ParsedLine parsed = ParseLine(text.Bytes());
    const CommandEntry* command = parsed.command;
    if (command == nullptr) return {};
    // The parser's offsets count within the script line's bytes, so PositionOf turns them into
    // widget positions. The range is half open: if the word starts at 0 and the argument at 6,
    // positions 0 to 5 show the help and 6 does not.
    if (position < text.PositionOf(parsed.WordStart()) ||
        position >= text.PositionOf(parsed.ArgumentStart())) {
        return {};
    }
    return QString::fromUtf8(command->word) + "  " + QString::fromUtf8(command->help) +
           "\nExample: " + QString::fromUtf8(command->example);
}

QString CodeEditor::ToolTipAt(const QPoint& pos) const {
    const int line = LineAtY(pos.y());
    if (line < 0) return {};
    QStringList parts;
    if (liveCheck_->IsRejected(line)) parts << liveCheck_->Reason(line);
    // The note belongs to the margins and HelpAt answers only to the right of them, so one tip
    // never holds both; the reason for a rejection can join either.
    if (lineNote_ && pos.x() < TextLeft()) {
        const QString note = lineNote_(ScriptLineOfWidgetLine(*this, line));
        if (!note.isEmpty()) parts << note;
    }
    const QString help = HelpAt(pos, line);
    if (!help.isEmpty()) parts << help;
    return parts.join("\n\n");
}

void CodeEditor::SetLineNote(std::function<QString(std::int64_t scriptLine)> note) {
    lineNote_ = std::move(note);
}

bool CodeEditor::event(QEvent* event) {
    // Ctrl+A is Save As here, so the editor must not take it for select-all.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            // An ignored override lets Qt go on to treat the key as a shortcut, which is how it
            // reaches Save As. Returning true keeps the base class from accepting it.
            event->ignore();
            return true;
        }
    }
    return QsciScintilla::event(event);
}

bool CodeEditor::viewportEvent(QEvent* event) {
    // The lines about to be shown carry their marks already in the picture.
    if (event->type() == QEvent::Paint) liveCheck_->JudgeShown();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty()) {
            // Removes a tip still showing from the last place when the pointer rests where there
            // is nothing to say.
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        return true;
    }
    return QsciScintilla::viewportEvent(event);
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // The completion sees the key first and may consume it. Otherwise the editor handles it, and
    // KeyHandled then runs with the text and caret already updated.
    if (completion_->KeyPressed(*event)) return;
    QsciScintilla::keyPressEvent(event);
    completion_->KeyHandled(*event);
}

void CodeEditor::changeEvent(QEvent* event) {
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ApplyPalette();
    // The class's own setFont goes to QWidget::setFont, so a new font arrives here as a FontChange
    // event and is passed on to the lexer and margins.
    if (event->type() == QEvent::FontChange) ApplyFont();
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu(event->pos());
    // popup returns at once while the menu is still open, so the menu has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrop(event->mimeData())) {
        // A read-only editor refuses these files outright and does not fall back to the base
        // class.
        if (isReadOnly()) return event->ignore();
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (TakesDrop(event->mimeData())) {
        if (isReadOnly()) return event->ignore();
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent* event) {
    if (!TakesDrop(event->mimeData())) {
        QsciScintilla::dropEvent(event);
        return;
    }
    if (isReadOnly()) return event->ignore();  // a text is loading
    event->acceptProposedAction();
    const QStringList files = LocalFiles(event->mimeData());
    // This pass looks for a script before anything is inserted, so its place among the dropped
    // files does not matter and no line is added ahead of the signal.
    for (const QString& file : files) {
        if (KindOfDroppedFile(file) == DroppedKind::Script) {
            // Opening replaces the text, so a script dropped with other files wins alone.
            emit ScriptDropped(file);
            return;
        }
    }
    QStringList lines;
    for (const QString& file : files) {
        // A file name with a line break would split the script line; such a file is reported and
        // the remaining ones are still inserted.
        if (!LineBreakRefusal(FromQString(file)).empty()) {
            emit DropRefused(file);
            continue;
        }
        const QString line = DroppedFileLine(file, documentFolder_ ? documentFolder_() : "");
        if (!line.isEmpty()) lines << line;
    }
    InsertLinesAt(event->position().toPoint(), lines);
}

void CodeEditor::InsertLinesAt(const QPoint& pos, const QStringList& lines) {
    int line = LineAtY(pos.y());
    const bool below = line < 0;  // under the last line: the lines go after it
    if (below) line = this->lines() - 1;
    // The whole script line is the unit, so a drop on a piece made by a lone CR or LF goes before
    // or after the full line and does not split it.
    const ScriptLineSpan span = ScriptLineAround(*this, line);
    // Encoded before measuring: Scintilla positions count UTF-8 bytes, so the sizes added to the
    // caret below must be byte sizes too.
    const QByteArray text = lines.join("\r\n").toUtf8();
    const auto insert = [this](int position, const QByteArray& bytes) {
        SendScintilla(SCI_INSERTTEXT, static_cast<std::uintptr_t>(position), bytes.constData());
    };
    int caret = 0;
    beginUndoAction();
    // An empty line is filled in place and needs no further line break.
    if (span.start == span.end) {
        insert(span.start, text);
        caret = span.start + static_cast<int>(text.size());
    } else if (below) {
        const QByteArray after = "\r\n" + text;
        insert(span.end, after);
        caret = span.end + static_cast<int>(after.size());
    } else {
        const QByteArray before = text + "\r\n";
        insert(span.start, before);
        // The caret ends after the inserted text but before its closing line break: 8 bytes put at
        // position 10 leave it at 18, with the old line starting at 20.
        caret = span.start + static_cast<int>(text.size());
    }
    endUndoAction();
    // SCI_INSERTTEXT does not take the caret along to the end of the new text, so it is moved
    // here.
    Sci(*this, SCI_GOTOPOS, caret);
    setFocus();
}

}  // namespace corvelle
