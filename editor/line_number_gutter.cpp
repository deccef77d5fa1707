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

QFont LineNumberGutter::NumberFont() const {
    // A little smaller than the text, so that the room for six digits stays narrow.
    QFont font = editor_.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

int LineNumberGutter::MarkSize() const {
    return std::max(6, fontMetrics().height() / 2);
}

int LineNumberGutter::WidthNeeded() const {
    int digits = 1;
    for (int lines = std::max(1, editor_.blockCount()); lines >= 10; lines /= 10) ++digits;
    // Room for six digits from the start: a new width narrows the text area, and Qt lays out
    // every line again for that, which takes long in a long script (a load crossing 100000
    // lines would stall the window).
    digits = std::max(digits, 6);
    return kPadding + MarkSize() + kPadding +
           QFontMetrics(NumberFont()).horizontalAdvance(QLatin1Char('9')) * digits + kPadding;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    editor_.PrepareVisibleLines();
    painted_ = editor_.CurrentGutterView();
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(NumberFont());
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
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line.block.blockNumber() + 1));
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
