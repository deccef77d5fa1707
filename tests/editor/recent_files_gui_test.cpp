// File > Recent Files on the real main window, with the recording fake's boxes and dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "editor/file_commands.h"
#include "editor/recent_files.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"

namespace corvelle::testing {
namespace {

// Finds the menu by its object name, so renaming mnurecent in the window breaks all the tests
// here. The lookup is repeated on each call, which lets a test with two programs ask each form for
// its own menu.
QMenu& RecentMenu(Form1& form) {
    return *form.menuBar()->findChild<QMenu*>("mnurecent");
}

// The entries as the menu shows them when it opens.
QStringList Shown(Form1& form) {
    QMenu& menu = RecentMenu(form);
    // The menu is never popped up here, so the signal is sent by hand to give the form the same
    // moment to bring its entries up to date.
    emit menu.aboutToShow();
    QStringList shown;
    // The path is read from the action's data, not its label, so the tests compare whole paths
    // whatever the label shows.
    for (QAction* action : menu.actions()) shown << action->data().toString();
    return shown;
}

TEST(RecentFilesGui, OpenedAndSavedScriptsComeFirstAndAreKeptForTheNextSession) {
    TempFolder folder;
    const std::string a = folder.Path("a.qvx"), b = folder.Path("b.qvx");
    TempFolder::WriteBytes(a, "ECHO.a\r\n");
    {
        TestProgram test;
        // The last item of File, behind a separator.
        QMenu* file = test.form1().menuBar()->findChild<QMenu*>("mnufile");
        const QList<QAction*> items = file->actions();
        ASSERT_GE(items.size(), 2);
        EXPECT_TRUE(items[items.size() - 2]->isSeparator());
        EXPECT_EQ(items.last()->text(), "Recent Files");
        EXPECT_FALSE(RecentMenu(test.form1()).isEnabled());  // nothing yet

        // The choices are used up in order: Open takes a, then Save As takes b. The later one goes
        // to the front, hence b before a below.
        test.fake.boxes.fileChoices = {a, b};
        test.form1().Files().OpenScript();
        test.form1().Files().SaveScriptAs();
        EXPECT_EQ(Shown(test.form1()),
                  (QStringList{QString::fromStdString(b), QString::fromStdString(a)}));
    }
    // The first program was destroyed with its block, so this list can only come from what was
    // stored.
    TestProgram next;
    EXPECT_EQ(Shown(next.form1()),
              (QStringList{QString::fromStdString(b), QString::fromStdString(a)}));
    // Chosen again, it opens as Open does.
    RecentMenu(next.form1()).actions()[1]->trigger();
    // The file holds "ECHO.a" and a CR LF; the final line end is not part of the editor's text.
    EXPECT_EQ(next.form1().EditorText(), "ECHO.a");
    // Opening an entry moves it up: a was second and is now first.
    EXPECT_EQ(Shown(next.form1()).first(), QString::fromStdString(a));
}

TEST(RecentFilesGui, KeepsTheLastEightAndDropsAMissingOneWithAMessage) {
    TempFolder folder;
    // Ten are added and eight kept: s0 and s1 fall off, leaving s9 down to s2. None of these files
    // exists, so a missing file is noticed only when it is chosen.
    for (int i = 0; i < 10; ++i) RecentFiles::Add(folder.Path("s" + std::to_string(i) + ".qvx"));
    TestProgram test;
    QStringList shown = Shown(test.form1());
    ASSERT_EQ(shown.size(), 8);
    EXPECT_TRUE(shown.first().endsWith("s9.qvx"));
    EXPECT_TRUE(shown.last().endsWith("s2.qvx"));
    RecentMenu(test.form1()).actions()[0]->trigger();  // s9.qvx was never written
    EXPECT_NE(test.fake.log.Joined().find("The file " + folder.Path("s9.qvx") +
                                          " no longer exists. It has been taken off Recent Files."),
              std::string::npos)
        << test.fake.log.Joined();
    shown = Shown(test.form1());
    // Only the chosen entry goes, 8 - 1 = 7. The other missing files stay listed, and s1 does not
    // come back.
    EXPECT_EQ(shown.size(), 7);
    EXPECT_FALSE(shown.first().endsWith("s9.qvx"));
}

TEST(RecentFilesGui, AProtectedFileIsListedByNameOnlyAndOpensForEditing) {
    TempFolder folder;
    const std::string path = folder.Path("secret.qCP");
    const EncodedFile encoded = EncodeProtectedFile({"Edit", "run", "ECHO.the hidden line"});
    ASSERT_TRUE(encoded.ok() && WriteProtectedFile(path, encoded).ok);
    RecentFiles::Add(path);
    TestProgram test;
    // Typed in lower case although the file was made with "Edit": the password must be accepted
    // whatever its case.
    test.fake.boxes.inputs = {{true, "edit"}};
    RecentMenu(test.form1()).actions()[0]->trigger();
    EXPECT_EQ(test.form1().EditorText(), "ECHO.the hidden line");
    EXPECT_EQ(test.program.document.documentPath, path);
    // Nothing of the text or the passwords went into the settings.
    QFile settings(QSettings().fileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so the test covers setting names as well as values.
    const QByteArray kept = settings.readAll();
    EXPECT_TRUE(kept.contains("secret.qCP"));
    EXPECT_FALSE(kept.contains("hidden"));
    EXPECT_FALSE(kept.contains("Edit"));
}

}  // namespace
}  // namespace corvelle::testing
