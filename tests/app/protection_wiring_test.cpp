// The protected files on the real main window: menu items, toolbar buttons and Preferences.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/program.h"
#include "editor/form1.h"
#include "editor/toolbar.h"
#include "protection/pref_frm.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

class ProtectionWiringTest : public ::testing::Test {
protected:
    ProtectionWiringTest() {
        program.Start();
        toolbar = program.form1->findChild<Toolbar*>("Toolbar1");
    }
    void Answer(const std::string& text) { test.fake.boxes.inputs.push_back({true, text}); }

    TestProgram test;
    Program& program = test.program;
    Toolbar* toolbar = nullptr;
    TempFolder folder;
};

TEST_F(ProtectionWiringTest, TheProtectedCommandsAreInUse) {
    for (const char* name : {"mnutcode", "mnutdecode", "mnufpref"}) {
        EXPECT_TRUE(program.form1->Action(name)->isEnabled()) << name;
    }
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->Button("codeprotector")->isEnabled());
    EXPECT_TRUE(toolbar->Button("opencodeprt")->isEnabled());
}

// Button 8 saves through the dialog, the toolbar's Save writes the same file again, and
// button 9 opens it after the edit password.
// Button 8 saves through the dialog, the toolbar's Save writes the same file again, and
// button 9 opens it after the edit password.
TEST_F(ProtectionWiringTest, ToolbarButtonsSaveAndOpenProtectedFiles) {
    const std::string path = folder.Path("show.qCP");
    program.form1->SetEditorText("ECHO.first");
    Answer("Edit");
    Answer("");
    test.fake.boxes.fileChoices.push_back(path);
    toolbar->Button("codeprotector")->trigger();
    EXPECT_EQ(test.fake.log.Filter({"passwordbox", "dialog."}).size(), 3u);
    EXPECT_EQ(program.form1->StatusText(), "* ENCRYPTED");
    EXPECT_EQ(ReadProtectedFile(path).file.text, "ECHO.first");
    EXPECT_EQ(ReadProtectedFile(path).file.storedEditLine, ";EDITPSW=Edit");

    test.fake.log.Clear();
    program.form1->SetEditorText("ECHO.second");
    toolbar->Button("save")->trigger();
    EXPECT_EQ(test.fake.log.Filter({"passwordbox", "dialog.", "msgbox"}),
              std::vector<std::string>{});
    EXPECT_EQ(ReadProtectedFile(path).file.text, "ECHO.second");

    program.form1->SetEditorText("ECHO.other");
    program.document.documentSaved = true;
    test.fake.boxes.fileChoices.push_back(path);
    Answer("EDIT");
    toolbar->Button("opencodeprt")->trigger();
    EXPECT_EQ(program.form1->EditorText(), "ECHO.second");
    EXPECT_EQ(program.form1->windowTitle().toStdString(), "Corvelle - [" + path + "]");

    // The menu items reach the same commands.
    program.form1->SetEditorText("ECHO.third");
    Answer("");  // a blank run password is asked for again
    test.fake.boxes.fileChoices.push_back(path);
    program.form1->Action("mnutcode")->trigger();
    program.document.documentSaved = true;
    test.fake.boxes.fileChoices.push_back(path);
    Answer("edit");
    program.form1->Action("mnutdecode")->trigger();
    EXPECT_EQ(program.form1->EditorText(), "ECHO.third");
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
}  // namespace corvelle::testing
