/*
 * Connects the main window to protected saving and opening. Menu actions, toolbar signals and two
 * callbacks for saving and recent files lead into save_ or open_, which work through the one view_
 * and the same state; the preferences action goes to PrefFRM instead. The callbacks capture this,
 * so the object must still exist whenever one of them fires.
 */
#include "protection/protection_wiring.h"

#include <QAction>

#include "editor/file_commands.h"
#include "editor/form1.h"
#include "editor/recent_files.h"
#include "editor/toolbar.h"
#include "engine/engine_context.h"
#include "engine/run_driver.h"
#include "protection/pref_frm.h"

namespace corvelle {

ProtectionWiring::ProtectionWiring(Form1& form1, ProtectionState& state, DocumentState& document,
                                   EngineContext& ctx, CommonDialogs& dialogs)
    : view_(form1, *form1.Text1(), form1.DocumentActions(),
            [&form1](const std::string& text) { form1.SetStatusText(text); }),
      save_(state, document, view_, form1.Files(), ctx.boxes, dialogs),
      open_(state, document, ctx.startupArgument, view_, form1.Files(),
            {ctx.boxes, dialogs, ctx.system,
             [&ctx](std::string_view text) { RunScript(ctx, text); }}) {
    Connect(form1, state);
}

void ProtectionWiring::Connect(Form1& form1, ProtectionState& state) {
    const auto connect = [&form1](const char* name, std::function<void()> command) {
        // The window is the context object, so Qt drops the connection when the window goes, not
        // when this object does.
        QObject::connect(form1.Action(name), &QAction::triggered, &form1, std::move(command));
    };
    connect("mnutcode", [this] { save_.SaveCodeProtectedFile(); });
    connect("mnutdecode", [this] { open_.OpenCodeProtectedFile(); });
    connect("mnufpref", [&form1, &state] { PrefFRM::Open(state, form1); });
    // With the flag true, path is ignored and the save goes to documentPath without a prompt.
    form1.Files().SetProtectedSave([this](const std::string& path, bool reuseProtectedPath) {
        return reuseProtectedPath ? save_.SaveAgain() : save_.SaveAs(path);
    });
    form1.Recent().SetOpenProtected(
        [this](const std::string& path) { open_.OpenCodeProtectedFile(path); });
    QObject::connect(form1.Toolbar1(), &Toolbar::ProtectedSaveClicked, &form1,
                     [this] { save_.SaveCodeProtectedFile(); });
    QObject::connect(form1.Toolbar1(), &Toolbar::ProtectedOpenClicked, &form1,
                     [this] { open_.OpenCodeProtectedFile(); });
}

}  // namespace corvelle
