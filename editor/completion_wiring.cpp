#include "editor/completion_wiring.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>

#include "editor/code_editor.h"
#include "editor/completion.h"

namespace corvelle {

namespace {
constexpr const char* kSetting = "editor/completeWhileTyping";
}

void WireCompletion(QMainWindow& window, CodeEditor& editor, QMenu& tools) {
    Completion& completion = editor.Completer();
    auto* item = new QAction("Complete While Typing", &window);
    item->setObjectName("completewhiletyping");
    item->setCheckable(true);
    item->setChecked(QSettings().value(kSetting, true).toBool());
    completion.SetAutomatic(item->isChecked());
    QObject::connect(item, &QAction::toggled, &window, [&completion](bool on) {
        completion.SetAutomatic(on);
        QSettings settings;
        settings.setValue(kSetting, on);
        settings.sync();  // the program may end at once, without the settings' own flush
    });
    tools.addAction(item);

    QStatusBar* status = window.statusBar();
    // Over the status text while the caret is in an argument; what else was shown comes back.
    // A hint too long for the window's first width takes the encoding's place meanwhile.
    auto* encoding = status->findChild<QWidget*>("EncodingText");
    QObject::connect(
        &completion, &Completion::HintChanged, status,
        [status, encoding, shown = QString()](const QString& hint) mutable {
            const int room =
                status->contentsRect().width() - (encoding ? encoding->sizeHint().width() : 0) - 12;
            if (encoding) {
                encoding->setVisible(hint.isEmpty() ||
                                     status->fontMetrics().horizontalAdvance(hint) <= room);
            }
            if (!hint.isEmpty()) {
                status->showMessage(hint);
            } else if (!shown.isEmpty() && status->currentMessage() == shown) {
                status->clearMessage();
            }
            shown = hint;
        });
}

}  // namespace corvelle
