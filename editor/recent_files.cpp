#include "editor/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "engine/windows1252_text.h"
#include "platform/seam/message_boxes.h"

namespace corvelle {

namespace {

constexpr const char* kKey = "recentFiles";

void Keep(const QStringList& paths) {
    QSettings settings;
    settings.setValue(kKey, paths);
    settings.sync();  // the program may end at once, without the settings' own flush
}

}  // namespace

RecentFiles::RecentFiles(QMenu& menu, MessageBoxes& boxes, Open openScript)
    : menu_(menu), boxes_(boxes), openScript_(std::move(openScript)) {
    // Also when the menu it stands in opens: an empty list leaves the submenu out of use, and
    // a submenu out of use never opens to be brought up to date itself.
    QObject::connect(&menu_, &QMenu::aboutToShow, &menu_, [this] { Rebuild(); });
    if (auto* parent = qobject_cast<QMenu*>(menu_.parentWidget())) {
        QObject::connect(parent, &QMenu::aboutToShow, &menu_, [this] { Rebuild(); });
    }
    Rebuild();
}

QStringList RecentFiles::Paths() {
    return QSettings().value(kKey).toStringList().mid(0, kMost);
}

void RecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    const QString added = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    QStringList paths = Paths();
    // Saving the script that leads the list again changes nothing, and writes nothing.
    if (!paths.isEmpty() && paths.front() == added) return;
    paths.removeAll(added);
    paths.prepend(added);
    Keep(paths.mid(0, kMost));
}

void RecentFiles::Rebuild() {
    menu_.clear();
    const QStringList paths = Paths();
    for (int i = 0; i < paths.size(); ++i) {
        // "&1" to "&8": each entry has a key of its own.
        QString shown = paths[i];
        shown.replace('&', QStringLiteral("&&"));
        QAction* action = menu_.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setData(paths[i]);
        QObject::connect(action, &QAction::triggered, &menu_,
                         [this, path = paths[i]] { Choose(path); });
    }
    menu_.setEnabled(!paths.isEmpty());
}

void RecentFiles::Choose(const QString& path) {
    if (!QFileInfo::exists(path)) {
        QStringList paths = Paths();
        paths.removeAll(path);
        Keep(paths);
        boxes_.MsgBox("The file " + path.toStdString() +
                          " no longer exists. It has been taken off Recent Files.",
                      box::kOk + box::kExclamation, kAppTitle);
        Rebuild();
        return;
    }
    const std::string chosen = path.toStdString();
    if (EndsWithUpper(chosen, ".QCP") && openProtected_) {
        openProtected_(chosen);
    } else {
        openScript_(chosen);
    }
}

}  // namespace corvelle
