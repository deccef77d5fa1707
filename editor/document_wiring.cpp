/*
 * Ties the main window to the file commands. A view over the form's editor and status texts is
 * built first, the commands act through it, and the editor's signals, the File menu and the
 * toolbar buttons are then routed to those commands. The Recent Files menu sends its chosen path
 * back the same way as a dropped script.
 */
#include "editor/document_wiring.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "editor/code_editor.h"
#include "editor/dropped_file.h"
#include "editor/form1.h"
#include "editor/toolbar.h"
#include "engine/engine_context.h"
#include "platform/text_codec.h"

namespace corvelle {

// The commands' constructor already shows the encoding through view_, so view_ must stay declared
// before commands_. The connections end with the form, not with this object, which must therefore
// live as long as the form can emit.
DocumentWiring::DocumentWiring(Form1& form1, DocumentState& document, EngineContext& ctx,
                               CommonDialogs& dialogs)
    : view_(
          form1, *form1.Text1(), form1.DocumentActions(),
          [&form1](const std::string& text) { form1.SetStatusText(text); },
          [&form1](const std::string& text) { form1.SetEncodingText(text); }),
      commands_(document, ctx.startupArgument, view_, ctx.boxes, dialogs, ctx.system) {
    // The signal also comes for text the program sets, so a load counts as a change until
    // MarkSaved follows it.
    QObject::connect(form1.Text1(), &QsciScintilla::textChanged, &form1,
                     [this] { commands_.OnTextChanged(); });
    QObject::connect(form1.Text1(), &CodeEditor::DropRefused, &form1, [&ctx](const QString& path) {
        ctx.boxes.MsgBox(LineBreakRefusal(FromQString(path)), box::kOk + box::kExclamation,
                         kAppTitle);
    });
    QObject::connect(form1.Text1(), &CodeEditor::ScriptDropped, &form1,
                     [this](const QString& path) { commands_.OpenScriptFile(FromQString(path)); });
    ConnectMenu(form1, ctx.boxes);
    ConnectFileButtons(*form1.Toolbar1(), commands_);
}

void DocumentWiring::ConnectMenu(Form1& form1, MessageBoxes& boxes) {
    const auto connect = [&](const char* name, std::function<void()> command) {
        QObject::connect(form1.Action(name), &QAction::triggered, &form1, std::move(command));
    };
    connect("mnunew", [this] { commands_.NewFromMenu(); });
    connect("mnuopen", [this] { commands_.OpenScript(); });
    connect("mnusave", [this] { commands_.SaveScript(); });
    connect("mnusaveas", [this] { commands_.SaveScriptAs(); });
    connect("mnuexit", [this] { commands_.Exit(); });
    // Behind the specified items, after a separator.
    auto* file = form1.menuBar()->findChild<QMenu*>("mnufile");
    file->addSeparator();
    QMenu* recent = file->addMenu("Recent Files");
    recent->setObjectName("mnurecent");
    // Made here because it needs the submenu; Recent() may be called only after this.
    recent_ = std::make_unique<RecentFiles>(
        *recent, boxes, [this](const std::string& path) { commands_.OpenScriptFile(path); });
}

}  // namespace corvelle
