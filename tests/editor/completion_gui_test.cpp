// Completion in the real main window, driven by keys typed into Text1: the command words, the
// keys that take, close or pass by the list, file names from a real folder, the argument hint
// in the status bar, the off switch and Undo.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include "editor/completion.h"
#include "editor/editor_text.h"
#include "editor/form1.h"
#include "engine/wait_commands.h"
#include "platform/font_families.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_program.h"
#include "tests/support/window_wait.h"
#include "windows/output_window.h"

namespace corvelle::testing {
namespace {

class CompletionGui : public ::testing::Test {
protected:
    CompletionGui() {
        windows.form1().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows.form1(), kWindowWaitMs));
        windows.form1().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.form1(), kWindowWaitMs));
        text1().setFocus();
    }
    CodeEditor& text1() { return *windows.form1().Text1(); }
    Completion& completion() { return text1().Completer(); }
    std::string Text() { return EditorBytes(text1()); }
    void Type(const QString& keys) {
        QTest::keyClicks(&text1(), keys);
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&text1(), key, modifiers);
        QApplication::processEvents();
    }
    void SetText(const std::string& text) {
        windows.form1().SetEditorText(text);
        Sci(text1(), QsciScintillaBase::SCI_DOCUMENTEND);
    }
    QStringList Items() {
        return completion().ListShown() ? completion().ShownItems() : QStringList();
    }
    // The names the list shows, without the help behind a command word.
    QStringList Names() {
        QStringList names;
        for (const QString& item : Items()) names << item.section("  ", 0, 0);
        return names;
    }
    bool WaitForList() {
        return QTest::qWaitFor([this] { return completion().ListShown(); }, 30000);
    }
    // A screenshot once the screen has settled, when asked for.
    static void Look(const char* name) {
        if (qEnvironmentVariableIsEmpty("CORVELLE_SCREENSHOT_DIR")) return;
        QTest::qWait(300);
        SaveScreenshot(name);
    }
    QString StatusMessage() { return windows.form1().statusBar()->currentMessage(); }

    TestProgram windows;
};

TEST_F(CompletionGui, TwoLettersListTheWordsAndEnterWritesOneAsTheInserterDoes) {
    Type("p");
    EXPECT_FALSE(completion().ListShown()) << "one letter opens nothing";
    Type("l");
    ASSERT_EQ(Names(), (QStringList{"PLAYMIDI.", "PLAYWAVE."}));
    EXPECT_EQ(Items()[1], "PLAYWAVE.  Plays a wave file in the background.");
    Look("completion-words.png");
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(completion().ListShown());
    EXPECT_EQ(Text(), "playwave.");
    // The caret stands behind the full stop, ready for the file.
    Type("x");
    EXPECT_EQ(Text(), "playwave.x");

    // Undo takes back the completion alone, in one step.
    SetText("");
    Type("tit");
    ASSERT_TRUE(completion().ListShown());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "title.");
    text1().undo();
    EXPECT_EQ(Text(), "tit");

    // Behind an answer prefix, on a later line, typing on filters the list.
    SetText("ECHO.one\r\n");
    Type("y.sh");
    EXPECT_EQ(Names(), (QStringList{"SHOW.", "SHOWIFN."}));
    Type("owi");
    EXPECT_EQ(Names(), (QStringList{"SHOWIFN."}));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Names(), (QStringList{"SHOW.", "SHOWIFN."}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "ECHO.one\r\ny.show.");
    // An offer chosen with the arrow keys stays chosen while typing on narrows the list.
    SetText("");
    Type("p");
    Type("l");
    Key(Qt::Key_Down);
    Type("a");
    EXPECT_EQ(Names(), (QStringList{"PLAYMIDI.", "PLAYWAVE."}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "playwave.");
}

TEST_F(CompletionGui, TheListNeverTakesAKeyMeantForTheText) {
    // Escape closes it and leaves the text.
    Type("ec");
    ASSERT_TRUE(completion().ListShown());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(completion().ListShown());
    EXPECT_EQ(Text(), "ec");
    // A blank closes it; a letter typed on does not bring it back in the middle of a line.
    SetText("");
    Type("ti ");
    EXPECT_FALSE(completion().ListShown());
    EXPECT_EQ(Text(), "ti ");
    // Home and End move the caret, not the list.
    SetText("");
    Type("st");
    ASSERT_TRUE(completion().ListShown());
    Key(Qt::Key_Home);
    EXPECT_FALSE(completion().ListShown());
    Type(";");
    EXPECT_EQ(Text(), ";st");
    // Enter on a word that stands complete breaks the line.
    SetText("PAUSE.");
    Sci(text1(), QsciScintillaBase::SCI_GOTOPOS, 3);
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completion().ListShown());
    EXPECT_EQ(Names(), (QStringList{"PAUSE."}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "PAU\r\nSE.");
    // Nothing opens in an argument, a comment, or a text further right on the line.
    SetText("");
    Type("ECHO.playwave and title\r;pl");
    EXPECT_FALSE(completion().ListShown());
    EXPECT_EQ(Text(), "ECHO.playwave and title\r\n;pl");
}

TEST_F(CompletionGui, CtrlSpaceListsTheWordsAnywhereInTheWord) {
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Items().size(), static_cast<qsizetype>(CommandTable().size()));
    Key(Qt::Key_Escape);
    // In the middle of a word, the whole word is replaced, its full stop included.
    SetText("PLWAVE.chime.wav");
    Sci(text1(), QsciScintillaBase::SCI_GOTOPOS, 2);
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(Names(), (QStringList{"PLAYMIDI.", "PLAYWAVE."}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "playwave.chime.wav");
}

TEST_F(CompletionGui, FileNamesComeFromTheScriptsFolder) {
    TempFolder folder;
    folder.MakeFolder("sounds");
    folder.MakeFolder("sounds/more");
    folder.MakeFolder("Zebra");
    for (const char* name :
         {"sounds/chime.wav", "sounds/chirp.wav", "sounds/.secret.wav", "sounds/notes.txt",
          "sounds/tune.mid", "sounds/with space, comma.wav",
          "sounds/\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav", "sounds/more/deep.wav", "a.wav"}) {
        TempFolder::WriteBytes(folder.Path(name), "RIFF");
    }
    windows.program.document.documentPath = folder.Path("show.qvx");

    // Typing "/" lists the folder typed so far, folders first, by the command's kind.
    Type("playwave.sounds/");
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"more/", "chime.wav", "chirp.wav", "with space, comma.wav",
                                    "\u0437\u0432\u0443\u043a.wav"}));
    Look("completion-files.png");
    Type("chi");
    EXPECT_EQ(Names(), (QStringList{"chime.wav", "chirp.wav"}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "playwave.sounds/chirp.wav");
    // Enter on a name that stands complete breaks the line.
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"chirp.wav"}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "playwave.sounds/chirp.wav\r\n");

    // Hidden files after a typed "."; a folder taken goes on into it.
    Type("PLAYWAVE.sounds/.");
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{".secret.wav"}));
    Key(Qt::Key_Escape);
    SetText("");
    Type("playmidi.");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"sounds/", "Zebra/"}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "playmidi.sounds/");
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"more/", "tune.mid"}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "playmidi.sounds/tune.mid");

    // COPY completes both names; DEL takes every kind of file.
    SetText("");
    Type("copy.a");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"a.wav"}));
    Key(Qt::Key_Return);
    Type(",sounds/n");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "copy.a.wav,sounds/notes.txt");
    SetText("");
    Type("DEL.sounds/");
    ASSERT_TRUE(WaitForList());
    EXPECT_TRUE(Names().contains("notes.txt"));

    // A folder that is not there offers nothing, and typing goes on.
    SetText("");
    Type("PICTURE.nosuch/");
    QTest::qWait(300);
    EXPECT_FALSE(completion().ListShown());
    Type("x.png");
    EXPECT_EQ(Text(), "PICTURE.nosuch/x.png");
}

TEST_F(CompletionGui, AFolderOfManyEntriesIsListedWithoutHoldingUpTyping) {
    TempFolder folder;
    const std::string many = folder.MakeFolder("many");
    for (int i = 0; i < 20000; ++i) {
        QFile(QString::fromStdString(many + "/f" + std::to_string(i) + ".wav"))
            .open(QIODevice::WriteOnly);
    }
    windows.program.document.documentPath = folder.Path("show.qvx");
    // Typed on while the folder is still being listed, the name narrows what arrives.
    Type("playwave.many/");
    Type("f1999");
    EXPECT_EQ(Text(), "playwave.many/f1999");
    ASSERT_TRUE(WaitForList());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return Names() == (QStringList{"f1999.wav", "f19990.wav", "f19991.wav", "f19992.wav",
                                           "f19993.wav", "f19994.wav", "f19995.wav", "f19996.wav",
                                           "f19997.wav", "f19998.wav", "f19999.wav"});
        },
        30000))
        << Names().join(" ").toStdString();
}

TEST_F(CompletionGui, ALongLineAndTheLastLineAreCompletedAsAnyOther) {
    // At the end of a line of a megabyte, the hint comes from the line's head and a letter
    // typed there opens nothing.
    SetText("ECHO." + std::string(1 << 20, 'a'));
    Type("b");
    EXPECT_EQ(StatusMessage(), "ECHO.text");
    EXPECT_FALSE(completion().ListShown());
    // Far down, on the last line, which ends the text without a line break.
    TempFolder folder;
    TempFolder::WriteBytes(folder.Path("last one.wav"), "RIFF");
    windows.program.document.documentPath = folder.Path("show.qvx");
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "ECHO.line\r\n";
    SetText(text + "PLAYWAVE.la");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), text + "PLAYWAVE.last one.wav");
    // RUN puts a program whose name has a blank in quotes.
    TempFolder::WriteBytes(folder.Path("my tool"), "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(folder.Path("my tool")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    SetText("RUN.my");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(WaitForList());
    EXPECT_EQ(Names(), (QStringList{"my tool"}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "RUN.\"my tool\"");
}

TEST_F(CompletionGui, FontNamesAreTheInstalledFamiliesEachOnceWithoutTheirFoundry) {
    // A family that several foundries make, which Qt lists once for each as "Family [Foundry]".
    QString made;
    for (const QString& listed : QFontDatabase::families()) {
        if (listed.contains(" [")) made = WithoutFoundry(listed);
    }
    ASSERT_FALSE(made.isEmpty()) << "the test machine has a family from several foundries";
    Type("FONT." + made.left(3));
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completion().ListShown());
    EXPECT_EQ(Items().count(made), 1) << Items().join(" | ").toStdString();
    for (const QString& item : Items()) {
        EXPECT_TRUE(item.startsWith(made.left(3), Qt::CaseInsensitive)) << item.toStdString();
        EXPECT_FALSE(item.contains('[')) << item.toStdString();
    }
}

TEST_F(CompletionGui, TheStatusBarShowsTheArgumentsShape) {
    Type("TIMER.");
    EXPECT_EQ(StatusMessage(), "TIMER.seconds");
    Type("3");
    EXPECT_EQ(StatusMessage(), "TIMER.seconds");
    Key(Qt::Key_Return);
    EXPECT_EQ(StatusMessage(), "") << "on no argument, the status text is back";
    Type("fcolour.255");
    EXPECT_EQ(
        StatusMessage(),
        QString::fromUtf8("FCOLOUR.rrr.ggg.bbb  (red, green, blue: 000\u2013255)  Ctrl+E: mixer"));
    Look("completion-hint.png");
    // Too long to stand beside the encoding at the window's first width, it takes its place.
    auto* encoding = windows.form1().findChild<QWidget*>("EncodingText");
    EXPECT_FALSE(encoding->isVisible());
    Key(Qt::Key_Home);
    EXPECT_EQ(StatusMessage(), "");
    EXPECT_TRUE(encoding->isVisible());
}

TEST_F(CompletionGui, TheOffSwitchUnderToolsIsRemembered) {
    auto* item = windows.form1().findChild<QAction*>("completewhiletyping");
    ASSERT_NE(item, nullptr);
    auto* tools = windows.form1().menuBar()->findChild<QMenu*>("mnutools");
    const QList<QAction*> items = tools->actions();
    EXPECT_GT(items.indexOf(item), items.indexOf(windows.form1().Action("mnuimmediate")) + 1)
        << "behind the specified items and a separator";
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(QSettings().value("editor/completeWhileTyping", true).toBool());
    Type("pl");
    EXPECT_FALSE(completion().ListShown());
    SetText("");
    Type("TIMER.");
    EXPECT_EQ(StatusMessage(), "");
    // Asked for, the list still comes.
    SetText("pl");
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(completion().ListShown());
    Key(Qt::Key_Escape);

    // A new window takes the remembered choice.
    TestProgram again;
    auto* itemAgain = again.form1().findChild<QAction*>("completewhiletyping");
    EXPECT_FALSE(itemAgain->isChecked());
    EXPECT_FALSE(again.form1().Text1()->Completer().Automatic());
    itemAgain->trigger();
}

TEST_F(CompletionGui, CompletionWorksWhileARunWaits) {
    TempFolder folder;
    folder.MakeFolder("sounds");
    TempFolder::WriteBytes(folder.Path("sounds/chime.wav"), "RIFF");
    windows.program.document.documentPath = folder.Path("show.qvx");
    windows.form1().SetEditorText("PAUSE.\r\n");
    windows.fake.boxes.answers = {box::kAnswerNo};
    bool typed = false;
    WhenIdle(
        [&] {
            // The run's output window takes the keyboard when it is shown, and the list closes
            // when the editor loses it: the editor gets the keyboard back after that.
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<OutputWindow*>(QApplication::activeWindow()) != nullptr; },
                kWindowWaitMs));
            windows.form1().activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&windows.form1(), kWindowWaitMs));
            text1().setFocus();
            Sci(text1(), QsciScintillaBase::SCI_DOCUMENTEND);
            Type("pl");
            EXPECT_EQ(Names(), (QStringList{"PLAYMIDI.", "PLAYWAVE."}));
            Key(Qt::Key_Down);
            Key(Qt::Key_Return);
            // The folder's entries arrive through the wait's own event loop.
            Type("sounds/");
            EXPECT_TRUE(WaitForList());
            Key(Qt::Key_Return);
            typed = true;
            OnContinue(windows.ctx());
        },
        50);
    windows.form1().Run();
    EXPECT_TRUE(typed);
    EXPECT_EQ(Text(), "PAUSE.\r\nplaywave.sounds/chime.wav");
}

TEST_F(CompletionGui, NothingIsOfferedWhileATextLoads) {
    text1().setReadOnly(true);
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(completion().ListShown());
    text1().setReadOnly(false);
}

}  // namespace
}  // namespace corvelle::testing
