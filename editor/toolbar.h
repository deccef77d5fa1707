#pragma once
#include <QToolBar>

namespace corvelle {

class FileCommands;

// Toolbar1: seven buttons in three groups. Each button's action has its key as object name
// ("new", "open", "save", "run", "syntax", "codeprotector", "opencodeprt"); the buttons of the
// protected files stay disabled until that feature is there.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    // The action of the button with that key; nullptr for no such button.
    QAction* Button(const QString& key) const;

signals:
    void NewClicked();
    void OpenClicked();
    void SaveClicked();
    void RunClicked();
    void SyntaxClicked();
    void ProtectedSaveClicked();
    void ProtectedOpenClicked();
};

// New, Open and Save reach the file commands.
void ConnectFileButtons(Toolbar& toolbar, FileCommands& commands);

}  // namespace corvelle
