#include "editor/document_wiring.h"

#include <QAction>
#include <QPlainTextEdit>
#include <functional>

#include "editor/code_editor.h"
#include "editor/form1.h"
#include "editor/toolbar.h"
#include "engine/engine_context.h"
#include "platform/text_codec.h"

namespace corvelle {

DocumentWiring::DocumentWiring(Form1& form1, DocumentState& document, EngineContext& ctx,
                               CommonDialogs& dialogs)
    : view_(form1, *form1.Text1(),
            [&form1](const std::string& text) { form1.SetStatusText(text); }),
      commands_(document, ctx.startupArgument, view_, ctx.boxes, dialogs, ctx.system) {
    QObject::connect(form1.Text1(), &QPlainTextEdit::textChanged, &form1,
                     [this] { commands_.OnTextChanged(); });
    QObject::connect(form1.Text1(), &CodeEditor::ScriptDropped, &form1,
                     [this](const QString& path) { commands_.OpenScriptFile(FromQString(path)); });
    ConnectMenu(form1);
    if (auto* toolbar = form1.findChild<Toolbar*>("Toolbar1")) ConnectToolbar(form1, *toolbar);
}

void DocumentWiring::ConnectMenu(Form1& form1) {
    const auto connect = [&](const char* name, std::function<void()> command) {
        QAction* action = form1.Action(name);
        action->setEnabled(true);
        // Exit closed the window until the file commands were there.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &form1, std::move(command));
    };
    connect("mnunew", [this] { commands_.NewFromMenu(); });
    connect("mnuopen", [this] { commands_.OpenScript(); });
    connect("mnusave", [this] { commands_.SaveScript(); });
    connect("mnusaveas", [this] { commands_.SaveScriptAs(); });
    connect("mnuexit", [this] { commands_.Exit(); });
}

void DocumentWiring::ConnectToolbar(Form1& form1, Toolbar& toolbar) {
    ConnectFileButtons(toolbar, commands_);
    QObject::connect(&toolbar, &Toolbar::RunClicked, &form1, &Form1::Run);
    QObject::connect(&toolbar, &Toolbar::SyntaxClicked, &form1, &Form1::SyntaxCheck);
    // The toolbar's Run and Check are out of use during a run, as the menu's are.
    form1.runActions << toolbar.Button(5) << toolbar.Button(6);
}

}  // namespace corvelle
