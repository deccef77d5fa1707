#pragma once
#include <QToolBar>

namespace corvelle {

class FileCommands;

// Toolbar1: nine buttons counted from 1, separators included. Each button's action has its key
// as object name; the buttons of the protected files stay disabled until that feature is there.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    // The action of a button by its 1-based index; nullptr outside 1 to 9.
    QAction* Button(int index) const;
    void SetProtectionEnabled(bool enabled);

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
