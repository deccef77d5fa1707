// The protected files on the real main window: menu items, toolbar buttons and Preferences.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/program.h"
#include "editor/form1.h"
#include "editor/toolbar.h"
#include "protection/pref_frm.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"

namespace corvelle {
namespace {

using testing::TempFolder;

// Answers the modal dialogs as they come up, one step for each, in order.
class ModalAnswers {
public:
    explicit ModalAnswers(std::deque<std::function<void(QWidget*)>> steps)
        : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(20);
    }
    bool Done() const { return steps_.empty(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_ || steps_.empty()) return;
        last_ = modal;
        const auto step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }
    std::deque<std::function<void(QWidget*)>> steps_;
    QPointer<QWidget> last_;
    QTimer timer_;
};

std::function<void(QWidget*)> ChooseFile(const std::string& path) {
    return [path](QWidget* modal) -> void {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "expected a file dialog, not " << modal->metaObject()->className();
            modal->close();
            return;
        }
        dialog->selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

std::function<void(QWidget*)> TypePassword(const QString& text) {
    return [text](QWidget* modal) -> void {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (box == nullptr) {
            ADD_FAILURE() << "expected a password box, not " << modal->metaObject()->className();
            modal->close();
            return;
        }
        EXPECT_EQ(box->objectName(), "passwordbox");
        box->setTextValue(text);
        box->accept();
    };
}

class ProtectionWiringTest : public ::testing::Test {
protected:
    ProtectionWiringTest() {
        program.Start();
        toolbar = program.form1->findChild<Toolbar*>("Toolbar1");
    }
    Program program{""};
    Toolbar* toolbar = nullptr;
    TempFolder folder;
};

TEST_F(ProtectionWiringTest, TheProtectedCommandsAreInUse) {
    for (const char* name : {"mnutcode", "mnutdecode", "mnufpref"}) {
        EXPECT_TRUE(program.form1->Action(name)->isEnabled()) << name;
    }
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->Button(8)->isEnabled());
    EXPECT_TRUE(toolbar->Button(9)->isEnabled());
}

// Button 8 saves through the dialog, the toolbar's Save writes the same file again, and
// button 9 opens it after the edit password.
TEST_F(ProtectionWiringTest, ToolbarButtonsSaveAndOpenProtectedFiles) {
    const std::string path = folder.Path("show.qCP");
    program.form1->SetEditorText("ECHO.first");
    {
        ModalAnswers answers({TypePassword("Edit"), TypePassword(""), ChooseFile(path)});
        toolbar->Button(8)->trigger();
        EXPECT_TRUE(answers.Done());
    }
    EXPECT_EQ(program.form1->StatusText(), "* ENCRYPTED");
    EXPECT_EQ(ReadProtectedFile(path).file.text, "ECHO.first");
    EXPECT_EQ(ReadProtectedFile(path).file.storedEditLine, ";EDITPSW=Edit");

    program.form1->SetEditorText("ECHO.second");
    toolbar->Button(3)->trigger();  // no prompt and no dialog: nothing to answer
    EXPECT_EQ(ReadProtectedFile(path).file.text, "ECHO.second");

    program.form1->SetEditorText("ECHO.other");
    program.document.documentSaved = true;
    {
        ModalAnswers answers({ChooseFile(path), TypePassword("EDIT")});
        toolbar->Button(9)->trigger();
        EXPECT_TRUE(answers.Done());
    }
    EXPECT_EQ(program.form1->EditorText(), "ECHO.second");
    EXPECT_EQ(program.form1->windowTitle().toStdString(), "Corvelle - [" + path + "]");
}

TEST_F(ProtectionWiringTest, PreferencesDisablesTheMainWindowUntilItCloses) {
    program.protection.editPassword = "kept";
    program.form1->Action("mnufpref")->trigger();
    PrefFRM* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "PrefFRM" && widget->isVisible()) {
            dialog = qobject_cast<PrefFRM*>(widget);
        }
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text1()->text(), "kept");
    EXPECT_FALSE(program.form1->isEnabled());
    dialog->findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(program.form1->isEnabled());
}

}  // namespace
}  // namespace corvelle
