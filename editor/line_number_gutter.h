#pragma once
#include <QWidget>

#include "editor/code_editor.h"

namespace corvelle {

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
    // The editor's view as the gutter last drew it.
    const CodeEditor::GutterView& PaintedView() const { return painted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int MarkSize() const;
    QFont NumberFont() const;
    CodeEditor& editor_;
    CodeEditor::GutterView painted_{-1, 0, 0, 0};
};

}  // namespace corvelle
