#pragma once
#include <QWidget>

namespace corvelle {

class CodeEditor;

// The strip at the editor's left: the line numbers, and a mark beside each line that the check
// rejects, whose tool tip gives the reason.
class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(CodeEditor& editor);

    // The width the numbers of the document need, with room for the mark.
    int WidthNeeded() const;
    QSize sizeHint() const override { return {WidthNeeded(), 0}; }
    // The colour of a mark.
    static QColor MarkColour();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int MarkSize() const;
    CodeEditor& editor_;
};

}  // namespace corvelle
