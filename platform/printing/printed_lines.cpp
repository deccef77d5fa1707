#include "platform/printing/printed_lines.h"

#include <QFontMetricsF>
#include <algorithm>

namespace corvelle {

PrintedLineBreaker::PrintedLineBreaker(const QFont& font, QPaintDevice* device, qreal width)
    : font_(font), device_(device), width_(width) {
    const QFontMetricsF metrics(font, device);
    // A path or a long argument has no spaces to break at, and must not be cut off.
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option_.setTabStopDistance(8 * metrics.horizontalAdvance(u' '));
    const qreal average = std::max<qreal>(metrics.averageCharWidth(), 1);
    window_ = std::max<qsizetype>(64, static_cast<qsizetype>(2 * width / average));
}

std::unique_ptr<QTextLayout> PrintedLineBreaker::LayOut(const QString& text) const {
    auto layout = std::make_unique<QTextLayout>(text, font_, device_);
    layout->setTextOption(option_);
    layout->setCacheEnabled(true);  // it is drawn once, right after
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width_);
    line.setPosition({0, 0});
    layout->endLayout();
    return layout;
}

PrintedLine PrintedLineBreaker::LineAt(const QString& text, qsizetype from,
                                       qsizetype lineEnd) const {
    for (qsizetype window = window_;; window *= 2) {
        const qsizetype end = std::min(lineEnd, from + window);
        PrintedLine printed{from, 0, LayOut(text.sliced(from, end - from))};
        // Never none: a line too narrow for one character still takes one.
        printed.length = std::max<qsizetype>(printed.line().textLength(), end > from ? 1 : 0);
        // A line that takes the whole window may go on past it: narrow letters, or a word cut
        // off at the window's end that would not fit.
        if (end == lineEnd || from + printed.length < end) return printed;
    }
}

}  // namespace corvelle
