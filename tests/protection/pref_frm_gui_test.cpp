/*
 * Drives the password preferences dialog through real widgets and checks what it leaves in the
 * shared state. The fixture seeds two passwords and shows a main window, then a test opens the
 * dialog, acts on its fields and buttons, and confirms that it has gone before reading the state.
 * Ok writes both fields back, while Cancel, closing and Escape leave the state as it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "platform/twips.h"
#include "protection/pref_frm.h"
#include "tests/support/protection_fixture.h"
#include "tests/support/window_wait.h"

namespace corvelle {
namespace {

class PrefFRMTest : public ::testing::Test, public testing::ProtectionFixture {
protected:
    PrefFRMTest() {
        mainWindow.resize(300, 200);
        mainWindow.show();
        // The run password holds a two-byte UTF-8 letter, four bytes for three characters, so a
        // wrong conversion to or from the field's text would show.
        state.editPassword = "Edit Me";
        state.runPassword = "r\xC3\xA9n";
    }
    // Covers a test that stops with the dialog still open: it is deleted before the main window
    // member goes. After a normal unload the pointer is null and the delete does nothing.
    ~PrefFRMTest() override { delete dialog.data(); }

    void Open() {
        dialog = PrefFRM::Open(state, mainWindow);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data(), testing::kWindowWaitMs));
    }
    // The dialog has gone and the main window takes input again.
    void ExpectUnloaded() {
        // A deferred deletion waits for an event loop, so it is delivered here by hand; otherwise
        // the pointer could still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        EXPECT_TRUE(mainWindow.isEnabled());
    }
    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(name); }

    QWidget mainWindow;
    QPointer<PrefFRM> dialog;
};

TEST_F(PrefFRMTest, ShowsTheCurrentPasswordsMaskedWhileTheMainWindowWaits) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Preferences");
    // The dialog is not modal: input is held back by disabling the main window, which unloading
    // must undo.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(dialog->isModal());
    for (QLineEdit* field : {dialog->Text1(), dialog->Text2()}) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field),
                  '*');
        EXPECT_NE(field->toolTip().indexOf("not encryption"), -1);
    }
    EXPECT_EQ(dialog->Text1()->text(), "Edit Me");
    EXPECT_EQ(dialog->Text2()->text(), QString::fromUtf8("r\xC3\xA9n"));
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1_0")->text(), "Edit Password");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1_1")->text(), "Run Password");
    EXPECT_EQ(Button("Command1")->text(), "Ok");
    EXPECT_EQ(Button("Command2")->text(), "Cancel");
    EXPECT_EQ(dialog->size(), QSize(TwipsToPixels(3885), TwipsToPixels(1035)));
    // In twips, 3000 + 885 = 3885, so the button ends at the dialog's right edge.
    EXPECT_EQ(Button("Command2")->geometry(), QRect(TwipsToPixels(3000), TwipsToPixels(660),
                                                    TwipsToPixels(885), TwipsToPixels(315)));
    const QRect screen = dialog->screen()->geometry();
    // Integer centres round, hence the tolerance of one pixel.
    EXPECT_NEAR(dialog->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(dialog->frameGeometry().center().y(), screen.center().y(), 1);
    Button("Command2")->click();
    ExpectUnloaded();
}

// Ok takes both fields as they stand, empty included; the next protected save asks again.
TEST_F(PrefFRMTest, OkWithBothFieldsEmptiedClearsThePasswords) {
    Open();
    dialog->Text1()->clear();
    dialog->Text2()->clear();
    QTest::mouseClick(Button("Command1"), Qt::LeftButton);
    ExpectUnloaded();
    EXPECT_EQ(state.editPassword, "");
    EXPECT_EQ(state.runPassword, "");

    Answer("new");
    Answer("");
    boxes.fileChoices.push_back(std::nullopt);
    save.SaveCodeProtectedFile();
    EXPECT_EQ(log.Filter({"passwordbox"}).size(), 2u);

    Open();
    EXPECT_EQ(dialog->Text1()->text(), "new");
    // The run password was answered with an empty text, so the typed keys make up the whole field.
    QTest::keyClicks(dialog->Text2(), "Typed Run");
    QTest::mouseClick(Button("Command1"), Qt::LeftButton);
    ExpectUnloaded();
    EXPECT_EQ(state.editPassword, "new");
    EXPECT_EQ(state.runPassword, "Typed Run");
}

TEST_F(PrefFRMTest, CancelTheCloseBoxAndEscapeChangeNothing) {
    const std::function<void(PrefFRM&)> ways[] = {
        [this](PrefFRM&) { QTest::mouseClick(Button("Command2"), Qt::LeftButton); },
        [](PrefFRM& d) { d.close(); },
        [](PrefFRM& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto& closeIt : ways) {
        Open();
        // One field is altered and the other emptied, so writing back either would be noticed.
        dialog->Text1()->setText("changed");
        dialog->Text2()->clear();
        closeIt(*dialog);
        ExpectUnloaded();
        EXPECT_EQ(state.editPassword, "Edit Me");
        EXPECT_EQ(state.runPassword, "r\xC3\xA9n");
    }
}

}  // namespace
}  // namespace corvelle
