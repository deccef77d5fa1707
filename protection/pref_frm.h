#pragma once
#include <QDialog>
#include <QPointer>

#include "protection/protection_state.h"

class QLineEdit;

namespace corvelle {

// PrefFRM: the two passwords of protected saves, shown masked. It is not modal; the main window
// takes no input while it is open and comes back to the front when it closes. Closed, it is
// deleted: the next "Preferences..." loads it afresh from the current passwords.
class PrefFRM : public QDialog {
    Q_OBJECT
public:
    PrefFRM(ProtectionState& state, QWidget& mainWindow);

    // The "Preferences..." command: loads the dialog, shows it and disables the main window.
    static PrefFRM* Open(ProtectionState& state, QWidget& mainWindow);

    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildLayout();
    void TakePasswords();

    ProtectionState& state_;
    QPointer<QWidget> mainWindow_;
    QLineEdit* text1_;
    QLineEdit* text2_;
};

}  // namespace corvelle
