#pragma once
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPaintDevice;

namespace corvelle {

// One printed line: where it starts in its text, how many characters it holds, and the layout
// that draws it (its one line at the top).
struct PrintedLine {
    qsizetype start = 0;
    qsizetype length = 0;
    std::unique_ptr<QTextLayout> layout;
    QTextLine line() const { return layout->lineAt(0); }
};

// Cuts a line of text into the printed lines that fit a width, one at a time, at word
// boundaries where it can and anywhere where it must. Each printed line is laid out from a
// window of the text a little longer than the line, not from the whole rest of it, so a line
// of any length costs time in proportion to its length.
class PrintedLineBreaker {
public:
    PrintedLineBreaker(const QFont& font, QPaintDevice* device, qreal width);
    // The printed line that starts at `from` in the line of text that ends at lineEnd (an
    // empty one for an empty line).
    PrintedLine LineAt(const QString& text, qsizetype from, qsizetype lineEnd) const;
    qreal width() const { return width_; }

private:
    std::unique_ptr<QTextLayout> LayOut(const QString& text) const;

    QFont font_;
    QPaintDevice* device_;
    qreal width_;
    QTextOption option_;
    qsizetype window_;  // characters enough for a printed line of average characters, twice over
};

}  // namespace corvelle
