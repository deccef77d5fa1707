#pragma once
#include <QStringList>
#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace corvelle {

class MessageBoxes;

// File > Recent Files: the last scripts opened or saved, plain and protected, newest first,
// kept in the user's settings. Only their paths are kept: nothing of a protected file's text
// or passwords.
class RecentFiles {
public:
    static constexpr int kMost = 8;
    // Opens a path from the list: a plain script, or a protected one in edit mode.
    using Open = std::function<void(const std::string& path)>;

    RecentFiles(QMenu& menu, MessageBoxes& boxes, Open openScript);
    void SetOpenProtected(Open openProtected) { openProtected_ = std::move(openProtected); }

    // The list as remembered.
    static QStringList Paths();
    // Puts a path first, once.
    static void Add(const std::string& path);

private:
    void Rebuild();
    void Choose(const QString& path);

    QMenu& menu_;
    MessageBoxes& boxes_;
    Open openScript_;
    Open openProtected_;
};

}  // namespace corvelle
