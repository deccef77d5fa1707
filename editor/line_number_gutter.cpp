#include "editor/line_number_gutter.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include "editor/code_editor.h"
#include "editor/live_check.h"

namespace corvelle {

namespace {

constexpr int kPadding = 4;

}  // namespace

LineNumberGutter::LineNumberGutter(CodeEditor& editor) : QWidget(&editor), editor_(editor) {
    setObjectName("LineNumbers");
}

QColor LineNumberGutter::MarkColour() {
    return {0xD0, 0x20, 0x20};
}

int LineNumberGutter::MarkSize() const {
    return std::max(6, fontMetrics().height() / 2);
}

int LineNumberGutter::WidthNeeded() const {
    int digits = 1;
    for (int lines = std::max(1, editor_.blockCount()); lines >= 10; lines /= 10) ++digits;
    // At least three digits wide, so that the text does not jump while a short script grows.
    digits = std::max(digits, 3);
    return kPadding + MarkSize() + kPadding +
           editor_.fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + kPadding;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    editor_.PrepareVisibleLines();
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(editor_.font());
    const QColor number = palette().color(QPalette::PlaceholderText);
    const int markSize = MarkSize();
    for (const CodeEditor::VisibleLine& line : editor_.VisibleLines()) {
        if (line.top > event->rect().bottom() || line.top + line.height < event->rect().top()) {
            continue;
        }
        if (LiveCheck::IsRejected(line.block)) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(MarkColour());
            const int lineHeight = editor_.fontMetrics().height();
            painter.drawEllipse(kPadding, line.top + (lineHeight - markSize) / 2, markSize,
                                markSize);
        }
        painter.setPen(number);
        painter.drawText(0, line.top, width() - kPadding, editor_.fontMetrics().height(),
                         Qt::AlignRight, QString::number(line.block.blockNumber() + 1));
    }
}

bool LineNumberGutter::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QTextBlock block = editor_.BlockAtY(help->pos().y());
    if (block.isValid() && LiveCheck::IsRejected(block)) {
        QToolTip::showText(help->globalPos(), editor_.RejectionText(block), this);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

}  // namespace corvelle
