#pragma once
#include <QList>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <functional>

class QMenu;

namespace corvelle {

class LineNumberGutter;
class LiveCheck;
class ScriptHighlighter;

// The script editor Text1: a plain text box that knows the language. It highlights the lines
// by the command table, marks every line that the check rejects (underline, gutter mark, tool
// tip with the reason), numbers the lines, explains a command word under the pointer, and takes
// dropped scripts and media files.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    // Where the last QUESTION's answer is read; Y. and N. lines are judged by it.
    void SetLastAnswerSource(std::function<int()> lastAnswer);
    // Judges the lines again when the last answer has changed since the marks were made.
    void RefreshChecks();

    // Caret to the start of a line (1-based, clamped to the text), scrolled into view.
    void GoToLine(std::int64_t line);

    // Entries of the context menu, above Qt's standard ones, in order; nullptr is a separator.
    void AddContextEntries(const QList<QAction*>& entries, int position = -1);
    // The context menu for a click at pos (viewport coordinates); the caller owns it.
    QMenu* BuildContextMenu(const QPoint& pos);

    // What the tool tip says for a point of the viewport: why the line is rejected and what
    // the command word under the point does; empty when there is nothing to say.
    QString ToolTipAt(const QPoint& pos);
    // The reason for a rejected block.
    QString RejectionText(const QTextBlock& block) const;

    struct VisibleLine {
        QTextBlock block;
        int top, height;  // in viewport pixels
    };
    QList<VisibleLine> VisibleLines() const;
    QTextBlock BlockAtY(int y) const;
    // What the gutter's numbers depend on: it is drawn again only when this changes, or a mark.
    struct GutterView {
        int firstBlock, blocks, lines, top;
        bool operator==(const GutterView&) const = default;
    };
    GutterView CurrentGutterView() const;
    // Brings the judging and styling of the lines on screen up to date before they are drawn.
    void PrepareVisibleLines();

    LiveCheck& Checks() { return *liveCheck_; }
    ScriptHighlighter& Highlighter() { return *highlighter_; }
    LineNumberGutter& Gutter() { return *gutter_; }
    // Every deferred judging and styling done: for tests and benchmarks.
    void FinishDeferredWork();
    bool IsDeferredWorkDone() const;

signals:
    // A script file was dropped on the editor: it is to be opened as Open opens a file.
    void ScriptDropped(const QString& path);
    // A dropped file whose name cannot stand in a script line; nothing of it was inserted.
    void DropRefused(const QString& path);
    // Judging and styling have caught up with the text.
    void DeferredWorkDone();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void OnVerdictChanged(const QTextBlock& block);
    void InsertLinesAt(const QPoint& pos, const QStringList& lines);
    QString HelpAt(const QPoint& pos, const QTextBlock& block) const;

    std::function<int()> lastAnswer_;
    LiveCheck* liveCheck_;
    ScriptHighlighter* highlighter_;
    LineNumberGutter* gutter_;
    QList<QAction*> contextEntries_;
};

}  // namespace corvelle
