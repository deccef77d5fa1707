#pragma once
#include <Qsci/qsciscintilla.h>

#include <QList>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

namespace corvelle {

class Completion;
class LiveCheck;
class ScriptLexer;

// The script editor Text1, on Scintilla. It styles the lines by the command table, marks every
// line that the check rejects (underline, margin mark, tool tip with the reason), numbers the
// lines, explains a command word under the pointer, and takes dropped scripts and media files.
//
// Its text is held as UTF-8 with every line end kept (see editor_text.h): a lone CR or LF shows
// as a line break, so the lines on screen ("widget lines", from 0) and the script lines that a
// run and the checker count (from 1) can differ. Everything that names a line to the user or to
// the engine speaks of script lines.
class CodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    // Adds text at the end, outside the undo history, also while read-only: a long load
    // arrives in pieces. Scintilla tells its accessibility layer of each insertion with a count
    // of the whole text before it, so a piece is added without notifications; its lines are
    // judged and the change is signalled once, as for any change.
    void AppendText(const std::string& bytes);

    // Caret to the start of a script line (clamped to the text), scrolled to the middle of the
    // view, and the focus to the editor.
    void GoToLine(std::int64_t scriptLine);
    // The script line the caret is on.
    std::int64_t CaretScriptLine() const;

    // Markers on script lines, drawn in the leftmost margin, which is kept for them: a run's
    // debugger shows its breakpoints and the line it stopped at there. A marker stays on its
    // line while lines above it are edited. A click in that margin is reported with the line.
    // PausedLine highlights the whole line rather than drawing in the margin.
    enum class LineMarker { Breakpoint, CurrentLine, PausedLine };
    void SetLineMarker(LineMarker marker, std::int64_t scriptLine, bool shown);
    bool HasLineMarker(LineMarker marker, std::int64_t scriptLine) const;
    void ClearLineMarkers(LineMarker marker);
    // The script lines that carry the marker, in order.
    std::vector<std::int64_t> LineMarkers(LineMarker marker) const;

    // Entries of the context menu, above Scintilla's standard ones, in order; nullptr is a
    // separator.
    void AddContextEntries(const QList<QAction*>& entries, int position = -1);
    // The context menu for a click at pos (viewport coordinates); the caller owns it.
    QMenu* BuildContextMenu(const QPoint& pos);

    // What the tool tip says for a point of the viewport: why the line is rejected and what
    // the command word under the point does, and over the margins the line's note; empty when
    // there is nothing to say.
    QString ToolTipAt(const QPoint& pos) const;
    // What the tool tip over a line's number adds about the script line; empty for nothing.
    void SetLineNote(std::function<QString(std::int64_t scriptLine)> note);
    // The widget line shown at a height of the viewport, or -1 below the last line.
    int LineAtY(int y) const;
    // The top of a widget line in the viewport and the height of a line.
    int LineTop(int line) const;
    int LineHeight() const;
    // The viewport's x of the first text column.
    int TextLeft() const;

    // The folder of the script being edited (empty while it is untitled): dropped files in it
    // or below it are written relative to it.
    void SetDocumentFolderSource(std::function<std::string()> folder) {
        documentFolder_ = std::move(folder);
    }

    // True when the check rejects the script line that holds the widget line.
    bool IsMarkedRejected(int line) const;
    // Judges every line still waiting for the check now, also those not shown: lines are
    // judged when they are painted or asked about.
    void FinishChecks();

    // The font of every style and margin (QsciScintilla's own setFont would set only the
    // default style's, which the lexer's styles override).
    void setFont(const QFont& font) { QWidget::setFont(font); }

    // Command words, file names and fonts offered as the user types, and the argument's hint.
    Completion& Completer() const { return *completion_; }

signals:
    // A script file was dropped on the editor: it is to be opened as Open opens a file.
    void ScriptDropped(const QString& path);
    void MarkerMarginClicked(std::int64_t scriptLine);
    // A dropped file whose name cannot stand in a script line; nothing of it was inserted.
    void DropRefused(const QString& path);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetUpMargins();
    void UpdateNumberMarginWidth();
    void ApplyPalette();
    void ApplyFont();
    QString HelpAt(const QPoint& pos, int line) const;
    void InsertLinesAt(const QPoint& pos, const QStringList& lines);

    ScriptLexer* lexer_;
    LiveCheck* liveCheck_;
    QList<QAction*> contextEntries_;
    std::function<QString(std::int64_t scriptLine)> lineNote_;
    std::function<std::string()> documentFolder_;
    int numberDigits_ = 0;
    Completion* completion_;
};

}  // namespace corvelle
