#include "editor/code_editor.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <algorithm>

#include "editor/dropped_file.h"
#include "editor/line_number_gutter.h"
#include "editor/live_check.h"
#include "editor/script_highlighter.h"
#include "engine/command_table.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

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

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      // The check connects to the document first, so that styling sees fresh verdicts.
      liveCheck_(new LiveCheck(
          *document(), [this] { return lastAnswer_ ? lastAnswer_() : 0; }, this)),
      highlighter_(new ScriptHighlighter(*document(), palette(), this)),
      gutter_(new LineNumberGutter(*this)) {
    connect(liveCheck_, &LiveCheck::VerdictChanged, this, &CodeEditor::OnVerdictChanged);
    for (DeferredBlocks* work : {&liveCheck_->Work(), &highlighter_->Work()}) {
        connect(work, &DeferredBlocks::Finished, this, [this] {
            if (IsDeferredWorkDone()) emit DeferredWorkDone();
        });
    }
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::UpdateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateGutter);
    UpdateGutterWidth();
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::SetLastAnswerSource(std::function<int()> lastAnswer) {
    lastAnswer_ = std::move(lastAnswer);
    RefreshChecks();
}

void CodeEditor::RefreshChecks() {
    liveCheck_->Refresh();
}

void CodeEditor::GoToLine(std::int64_t line) {
    const int number = static_cast<int>(std::clamp<std::int64_t>(line, 1, blockCount()));
    QTextCursor cursor(document()->findBlockByNumber(number - 1));
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

void CodeEditor::AddContextEntries(const QList<QAction*>& entries, int position) {
    if (position < 0 || position > contextEntries_.size()) position = contextEntries_.size();
    for (QAction* entry : entries) contextEntries_.insert(position++, entry);
}

QMenu* CodeEditor::BuildContextMenu(const QPoint& pos) {
    QMenu* menu = createStandardContextMenu(pos);
    QAction* firstStandard = menu->actions().value(0);
    for (QAction* entry : std::as_const(contextEntries_)) {
        if (entry == nullptr) {
            menu->insertSeparator(firstStandard);
        } else {
            menu->insertAction(firstStandard, entry);
        }
    }
    if (!contextEntries_.isEmpty() && firstStandard != nullptr) {
        menu->insertSeparator(firstStandard);
    }
    return menu;
}

QString CodeEditor::RejectionText(const QTextBlock& block) const {
    return QString::fromUtf8(liveCheck_->VerdictOf(block).Reason());
}

QString CodeEditor::HelpAt(const QPoint& pos, const QTextBlock& block) const {
    const LineParts parts = SplitLine(block.text());
    if (parts.command == nullptr) return {};
    QTextCursor start(block);
    start.setPosition(block.position() + parts.wordStart);
    QTextCursor end(block);
    end.setPosition(block.position() + parts.argumentStart);
    const QRect first = cursorRect(start);
    const QRect last = cursorRect(end);
    if (pos.x() < first.left() || pos.x() >= last.left() || pos.y() < first.top() ||
        pos.y() > first.bottom()) {
        return {};
    }
    const CommandEntry& command = *parts.command;
    return QString::fromUtf8(command.word) + "  " + QString::fromUtf8(command.help) +
           "\nExample: " + QString::fromUtf8(command.example);
}

QString CodeEditor::ToolTipAt(const QPoint& pos) {
    const QTextBlock block = BlockAtY(pos.y());
    if (!block.isValid()) return {};
    QStringList parts;
    if (LiveCheck::IsRejected(block)) parts << RejectionText(block);
    const QString help = HelpAt(pos, block);
    if (!help.isEmpty()) parts << help;
    return parts.join("\n\n");
}

QList<CodeEditor::VisibleLine> CodeEditor::VisibleLines() const {
    QList<VisibleLine> lines;
    const int height = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    const QPointF offset = contentOffset();
    while (block.isValid()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > height) break;
        if (block.isVisible()) {
            lines.append({block, qRound(box.top()), qRound(box.height())});
        }
        block = block.next();
    }
    return lines;
}

QTextBlock CodeEditor::BlockAtY(int y) const {
    for (const VisibleLine& line : VisibleLines()) {
        if (y >= line.top && y < line.top + line.height) return line.block;
    }
    return {};
}

void CodeEditor::PrepareVisibleLines() {
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid()) return;
    // A generous guess at the last line on screen: laying out to find it would cost more.
    const int lines = viewport()->height() / std::max(1, fontMetrics().height()) + 2;
    QTextBlock last = first;
    for (int i = 0; i < lines && last.next().isValid(); ++i) last = last.next();
    const int from = first.position();
    const int to = last.position() + last.length();
    liveCheck_->Work().DoNow(from, to);
    highlighter_->Work().DoNow(from, to);
}

void CodeEditor::FinishDeferredWork() {
    liveCheck_->Work().Finish();
    highlighter_->Work().Finish();
}

bool CodeEditor::IsDeferredWorkDone() const {
    return liveCheck_->Work().IsIdle() && highlighter_->Work().IsIdle();
}

bool CodeEditor::event(QEvent* event) {
    // Ctrl+A is Save As here, so the editor must not take it for select-all.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

bool CodeEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    PrepareVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), gutter_->WidthNeeded(), area.height());
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) highlighter_->SetPalette(palette());
    if (event->type() == QEvent::FontChange) UpdateGutterWidth();
}

void CodeEditor::focusInEvent(QFocusEvent* event) {
    // A run or a line of the Immediate window may have answered a question meanwhile.
    RefreshChecks();
    QPlainTextEdit::focusInEvent(event);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CodeEditor::UpdateGutterWidth() {
    // The count changes with every line a load adds; the width only with its number of digits.
    if (viewportMargins().left() == gutter_->WidthNeeded() && gutter_->width() != 0) return;
    setViewportMargins(gutter_->WidthNeeded(), 0, 0, 0);
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), gutter_->WidthNeeded(), area.height());
}

CodeEditor::GutterView CodeEditor::CurrentGutterView() const {
    return {firstVisibleBlock().blockNumber(), blockCount(), document()->lineCount(),
            qRound(contentOffset().y())};
}

void CodeEditor::UpdateGutter(const QRect& rect, int dy) {
    if (dy != 0) {
        gutter_->scroll(0, dy);
    } else if (gutter_->PaintedView() != CurrentGutterView()) {
        // Typing within a line repaints the text but leaves the numbers where they were.
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    }
}

void CodeEditor::OnVerdictChanged(const QTextBlock& block) {
    highlighter_->Restyle(block);
    gutter_->update();
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrop(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (TakesDrop(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent* event) {
    if (!TakesDrop(event->mimeData())) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    const QStringList files = LocalFiles(event->mimeData());
    for (const QString& file : files) {
        if (KindOfDroppedFile(file) == DroppedKind::Script) {
            // Opening replaces the text, so a script dropped with other files wins alone.
            emit ScriptDropped(file);
            return;
        }
    }
    QStringList lines;
    for (const QString& file : files) {
        if (!LineBreakRefusal(FromQString(file)).empty()) {
            emit DropRefused(file);
            continue;
        }
        const QString line = DroppedFileLine(file);
        if (!line.isEmpty()) lines << line;
    }
    InsertLinesAt(event->position().toPoint(), lines);
}

void CodeEditor::InsertLinesAt(const QPoint& pos, const QStringList& lines) {
    QTextBlock block = cursorForPosition(pos).block();
    const VisibleLine* below = nullptr;
    const QList<VisibleLine> visible = VisibleLines();
    if (!visible.isEmpty() && pos.y() >= visible.last().top + visible.last().height &&
        !visible.last().block.next().isValid()) {
        below = &visible.last();  // under the last line: the lines go after it
    }
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    const QString text = lines.join(QChar('\n'));
    if (block.text().isEmpty()) {
        cursor.insertText(text);
    } else if (below != nullptr) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QChar('\n') + text);
    } else {
        cursor.insertText(text + QChar('\n'));
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    setFocus();
}

}  // namespace corvelle
