/*
 * Creates the find and line commands as window actions and offers the same actions in the editor's
 * context menu. The find actions pass straight to the find bar, while Go to Line asks for a
 * number, checks it and moves the caret.
 */
#include "editor/editor_commands.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

#include "editor/code_editor.h"
#include "editor/editor_text.h"
#include "editor/find_bar.h"
#include "engine/argument_readers.h"
#include "platform/seam/message_boxes.h"

namespace corvelle {

namespace {

constexpr const char* kGoToLineTitle = "Go to Line";

}  // namespace

EditorCommands::EditorCommands(QWidget& window, CodeEditor& editor, FindBar& findBar,
                               MessageBoxes& boxes)
    : window_(window), editor_(editor), boxes_(boxes), find_(findBar) {
    QAction* find = Add("actFind", "&Find...", "Ctrl+F", [this] { find_.OpenFind(); });
    QAction* next = Add("actFindNext", "Find &Next", "F3", [this] { find_.FindNext(); });
    QAction* previous =
        Add("actFindPrevious", "Find Pre&vious", "Shift+F3", [this] { find_.FindPrevious(); });
    QAction* replace = Add("actReplace", "Rep&lace...", "Ctrl+H", [this] { find_.OpenReplace(); });
    QAction* goTo = Add("actGoToLine", "&Go to Line...", "Ctrl+G", [this] { GoToLine(); });
    editor_.AddContextEntries({find, next, previous, replace, nullptr, goTo});
}

// The command is tied to the window's lifetime and captures this object, which must therefore live
// as long as the actions can fire. Actions are kept in the order of the calls.
QAction* EditorCommands::Add(const char* name, const char* caption, const char* shortcut,
                             std::function<void()> command) {
    auto* action = new QAction(caption, &window_);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(shortcut));
    QObject::connect(action, &QAction::triggered, &window_, std::move(command));
    // A shortcut answers only when a widget holds the action, so this line makes the keys work.
    window_.addAction(action);
    actions_.append(action);
    return action;
}

void EditorCommands::GoToLine() {
    // Script lines, as a run and the check count them.
    const std::int64_t lines = ScriptLineCount(editor_);
    const InputBoxAnswer answer =
        boxes_.InputBox("Line number (1 to " + std::to_string(lines) + "):", kGoToLineTitle,
                        std::to_string(editor_.CaretScriptLine()));
    if (!answer.accepted) return;
    const std::optional<double> number = ReadWholeNumber(answer.text);
    if (!number) {
        boxes_.MsgBox("\"" + answer.text + "\" is not a valid line number.",
                      box::kOk + box::kExclamation, kGoToLineTitle);
        return;
    }
    // Clamped while still a double, because converting one beyond the integer's range is
    // undefined. With 200 lines, 5000 gives 200 and 0 gives 1; the count is at least 1, so the
    // bounds are in order.
    const double line = std::clamp(*number, 1.0, static_cast<double>(lines));
    editor_.GoToLine(static_cast<std::int64_t>(line));
}

}  // namespace corvelle
