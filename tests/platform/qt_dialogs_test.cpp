/*
 * Drives real Qt dialogs from inside their own event loops and checks what they show and what they
 * hand back. The dialog calls block until the dialog closes, so a test first queues a zero-delay
 * timer and then makes the call; the timer fires in the nested loop, finds the dialog through
 * QApplication::activeModalWidget(), inspects it and closes it. Results travel back through locals
 * captured by reference, which stay alive because the blocking call has not returned yet. The
 * helpers here rely on that order: queue first, open second, and end the dialog in the callback,
 * or the call does not come back.
 */
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/text_codec.h"
#include "platform/title_width.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/window_wait.h"

namespace corvelle {
namespace {

using StandardButtons = QMessageBox::StandardButtons;

TEST(QtDialogs, CodesMapToButtonsIconsAndAnswers) {
    // A code is a button set from 0 to 5 plus an icon in steps of 16, and the two parts are read
    // independently. For example 3 + 32 = 35 gives Yes, No and Cancel with the question icon,
    // while 4 + 32 and 4 + 64 share their buttons and differ in the icon alone.
    const struct {
        int code;
        StandardButtons buttons;
        QMessageBox::Icon icon;
    } cases[] = {
        {0, QMessageBox::Ok, QMessageBox::NoIcon},
        {1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon},
        {2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoIcon},
        {3 + 32, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question},
        {4 + 32, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question},
        {5 + 48, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Warning},
        {0 + 16, QMessageBox::Ok, QMessageBox::Critical},
        {0 + 64, QMessageBox::Ok, QMessageBox::Information},
        {4 + 64, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonsForCode(c.code), c.buttons) << c.code;
        EXPECT_EQ(IconForCode(c.code), c.icon) << c.code;
    }
    // NoButton stands for a box that ended without a button; it gives 2, the same answer as
    // Cancel, so callers need no extra case for it.
    const struct {
        QMessageBox::StandardButton button;
        int answer;
    } answers[] = {
        {QMessageBox::Ok, 1},    {QMessageBox::Cancel, 2},   {QMessageBox::Abort, 3},
        {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5},   {QMessageBox::Yes, 6},
        {QMessageBox::No, 7},    {QMessageBox::NoButton, 2},
    };
    for (const auto& a : answers) EXPECT_EQ(AnswerForButton(a.button), a.answer) << a.button;
}

// Runs check on the next modal box once it is up.
void OnNextBox(std::function<void(QMessageBox&)> check) {
    // The lambda holds its own copy of check, because OnNextBox returns before the timer fires.
    // The check has to click a button itself, since nothing else here closes the box.
    QTimer::singleShot(0, [check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        check(*box);
    });
}

// Each button of a real box answers with its code; the first button is the default.
TEST(QtDialogs, ABoxShowsItsTextTitleAndButtonsAndAnswersWithTheClickedOne) {
    // Several rows click a button other than the default one, so an answer taken from the default
    // would show: code 3 + 32 has Yes as default (6), but clicking No must give 7.
    const struct {
        int code;
        QMessageBox::StandardButton click;
        QMessageBox::StandardButton defaultButton;
        int answer;
    } cases[] = {
        {0 + 64, QMessageBox::Ok, QMessageBox::Ok, 1},
        {3 + 32, QMessageBox::Cancel, QMessageBox::Yes, 2},
        {3 + 32, QMessageBox::No, QMessageBox::Yes, 7},
        {4 + 32, QMessageBox::Yes, QMessageBox::Yes, 6},
        {1, QMessageBox::Cancel, QMessageBox::Ok, 2},
        {5 + 48, QMessageBox::Retry, QMessageBox::Retry, 4},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        // Set inside the callback and tested after the call, so a case whose checks did not run
        // cannot pass unnoticed.
        bool seen = false;
        OnNextBox([&](QMessageBox& box) {
            // The title goes in as UTF-8 bytes, where C3 A9 is é and CE A9 is Ω; reading them in a
            // single-byte encoding would give four characters in place of two.
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Title é Ω"));
            // Both line ends of the argument, CR LF after "first" and a lone CR after "second",
            // must arrive as one LF each, with no blank line between.
            EXPECT_EQ(box.text(), "first\nsecond\nthird");
            EXPECT_EQ(box.icon(), IconForCode(c.code));
            EXPECT_EQ(box.standardButtons(), ButtonsForCode(c.code));
            EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()),
                      box.button(c.defaultButton));
            seen = true;
            // The click comes last because it ends the box's loop and lets MsgBox return the code
            // of this button.
            box.button(c.click)->click();
        });
        EXPECT_EQ(dialogs.MsgBox("first\r\nsecond\rthird", c.code, "Title \xC3\xA9 \xCE\xA9"),
                  c.answer);
        EXPECT_TRUE(seen) << c.code;
    }
}

// A short text under a longer title: the box is wide enough for a window manager to show the
// whole title, drawn bold beside its buttons; a title wider than the screen is not followed.
TEST(QtDialogs, ABoxIsWideEnoughForItsWholeTitle) {
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    QtDialogs dialogs;
    // The first title has 17 characters and can be followed in full; the second has 400 wide
    // letters and tests the limit set by the screen.
    for (const std::string& title : {std::string("Accessing CP File"), std::string(400, 'W')}) {
        bool seen = false;
        OnNextBox([&](QMessageBox& box) {
            // The width is read once the window is exposed, as a box that is not shown yet may not
            // have its final size.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box, testing::kWindowWaitMs));
            // Tells the two titles apart: the short one must fit whole, while for the long one
            // just the screen limit below holds.
            if (title.size() < 100) {
                EXPECT_GE(box.width(), TitleWidth(box.windowTitle()));
            }
            EXPECT_LE(box.frameGeometry().width(), screen);
            seen = true;
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.MsgBox("Password not correct.", 16, title);
        EXPECT_TRUE(seen) << title;
    }
}

// A box never grows past the screen: a long text is cut visibly and Yes and No stay on it.
TEST(QtDialogs, AVeryLongTextKeepsTheBoxAndItsButtonsOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Each of the three texts has at least 1 << 20 = 1,048,576 characters but strains the layout
    // differently: words can wrap at blanks and grow in height, lines bring their own breaks, and
    // oneWord has no blank to wrap at.
    const std::string words = [] {
        std::string text;
        while (text.size() < (1 << 20)) text += "a question that goes on and on ";
        return text;
    }();
    std::string lines;
    for (int i = 0; lines.size() < (1 << 20); ++i) lines += "line " + std::to_string(i) + "\r";
    const std::string oneWord(1 << 20, 'x');
    QtDialogs dialogs;
    const std::string* texts[] = {&words, &lines, &oneWord};
    for (const std::string* text : texts) {
        bool seen = false;
        OnNextBox([&](QMessageBox& box) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box, testing::kWindowWaitMs));
            // frameGeometry() includes the window's frame, so the title bar and borders must fit
            // on the screen as well as the contents.
            EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().height();
            for (QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No}) {
                QAbstractButton* button = box.button(which);
                // A button's position is relative to its parent, so its corner is mapped to global
                // coordinates before it is compared with the screen.
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen.contains(onScreen));
                EXPECT_TRUE(button->isVisible());
            }
            // U+2026 is the ellipsis: it tells the reader that the text was cut.
            EXPECT_TRUE(box.text().endsWith(QChar(0x2026)));
            EXPECT_LT(box.text().size(), 5000);
            seen = true;
            box.button(QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.MsgBox(*text, 4 + 32, "Question"), 7);
        EXPECT_TRUE(seen);
    }
    // A text that fits is shown whole.
    OnNextBox([](QMessageBox& box) {
        // The counterpart to the cut texts: comparing the whole string also proves that no
        // ellipsis is added where none is needed.
        EXPECT_EQ(box.text(), "short");
        box.button(QMessageBox::Ok)->click();
    });
    dialogs.MsgBox("short", 0, "t");
}

// Types a name into the next file dialog and presses Enter.
void TypeIntoNextFileDialog(const QString& name) {
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // "fileNameEdit" is the object name inside Qt's own file dialog. A native dialog of the
        // platform has no such child widget, so these tests depend on Qt's version being shown.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// The default extension goes only onto a name that does not exist as typed.
TEST(QtDialogs, TheDefaultExtensionIsAddedOnlyWhereTheTypedNameDoesNotExist) {
    testing::TempFolder folder;
    testing::TempFolder::WriteBytes(folder.Path("plain"), "ECHO.x");
    testing::TempFolder::WriteBytes(folder.Path("tour.qvx"), "ECHO.x");
    // Opening "plain" keeps the name because that file exists, although it has no extension;
    // "tour" does not exist and becomes "tour.qvx". When saving, "new" gets the extension, but
    // "new.txt" keeps its own even though no such file was made.
    const struct {
        bool save;
        const char* typed;
        const char* chosen;
    } cases[] = {
        {false, "plain", "plain"}, {false, "tour", "tour.qvx"},  {false, "tour.qvx", "tour.qvx"},
        {true, "new", "new.qvx"},  {true, "new.txt", "new.txt"},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        CommonDialog dialog;
        dialog.title = "Open File";
        // Given as a pattern, yet just ".qvx" goes onto the name: the star must not end up in the
        // file name.
        dialog.defaultExt = "*.qvx";
        dialog.filter = "Windows Batch File (*.qvx)|*.qvx|All Files (*.*)|*.*|";
        dialog.filterIndex = 2;
        // The folder part decides where the dialog opens, so the bare names typed below resolve
        // inside the temporary folder.
        dialog.fileName = folder.Path("x");
        TypeIntoNextFileDialog(c.typed);
        const int result = c.save ? dialogs.ShowSave(dialog) : dialogs.ShowOpen(dialog);
        EXPECT_EQ(result, 0) << c.typed;
        EXPECT_EQ(dialog.fileName, folder.Path(c.chosen)) << c.typed;
    }
}

// Each dialog opens in the folder it was last used in, when it is given no folder of its own;
// another dialog keeps its own.
TEST(QtDialogs, AFileDialogOpensWhereItWasLastUsed) {
    testing::TempFolder first, second;
    testing::TempFolder::WriteBytes(first.Path("a.wav"), "x");
    QtDialogs dialogs;
    CommonDialog sounds;
    sounds.title = "Select sound";
    sounds.fileName = second.Path("x");  // a preset folder wins
    // An absolute path typed in the dialog leaves the preset folder: the dialog opens in second,
    // but the file chosen is in first, which becomes the folder last used.
    TypeIntoNextFileDialog(QString::fromStdString(first.Path("a.wav")));
    ASSERT_EQ(dialogs.ShowOpen(sounds), 0);
    // Opens the dialog, notes its folder and cancels. The slash is added because absolutePath()
    // gives none, while the expected paths end in one.
    const auto openedIn = [&dialogs](CommonDialog& dialog) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            shown = open->directory().absolutePath();
            open->reject();
        });
        dialogs.ShowOpen(dialog);
        return shown.toStdString() + "/";
    };
    // ShowOpen wrote the chosen path into fileName. Left there, its folder would count as a preset
    // and the remembered folder would not be tested.
    sounds.fileName.clear();
    EXPECT_EQ(openedIn(sounds), first.Path(""));
    sounds.fileName = "Untitled.qvx";  // a bare name: still the last folder
    EXPECT_EQ(openedIn(sounds), first.Path(""));
    CommonDialog other;
    other.title = "Another dialog";
    other.fileName = second.Path("y");
    EXPECT_EQ(openedIn(other), second.Path(""));
}

// A save that offers encodings shows them in a list of its own, preset, and gives back the one
// chosen; in a folder named in Cyrillic, a name typed in CJK comes back as the file system's
// bytes. Open offers none.
TEST(QtDialogs, TheSaveDialogChoosesAnEncodingAndKeepsNamesBeyondWindows1252) {
    testing::TempFolder folder;
    const std::string dom = folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC");
    QtDialogs dialogs;
    CommonDialog dialog;
    dialog.defaultExt = "*.qvx";
    dialog.filter = "Windows Batch File (*.qvx)|*.qvx|";
    dialog.fileName = dom + "/x.qvx";
    dialog.encodings = {"Windows-1252", "UTF-8", "UTF-8 with BOM"};
    // The second entry of the list, so a dialog that simply showed the first one would fail the
    // preset check.
    dialog.encoding = "UTF-8";
    QStringList offered;
    QString preset;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        auto* list = shown->findChild<QComboBox*>("encoding");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) offered << list->itemText(i);
        preset = list->currentText();
        list->setCurrentText("UTF-8 with BOM");
        auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
        edit->setText(QString::fromUtf8("音楽.qvx"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_EQ(dialogs.ShowSave(dialog), 0);
    EXPECT_EQ(offered, (QStringList{"Windows-1252", "UTF-8", "UTF-8 with BOM"}));
    EXPECT_EQ(preset, "UTF-8");
    EXPECT_EQ(dialog.encoding, "UTF-8 with BOM");
    // These six bytes are the UTF-8 form of the two characters typed above; neither exists in
    // Windows-1252, so a detour through that encoding would lose them.
    EXPECT_EQ(dialog.fileName, dom + "/\xE9\x9F\xB3\xE6\xA5\xBD.qvx");

    // Starts as true so that the check below fails if the callback never gets to look. The same
    // dialog object still carries its encodings, so the missing list is due to ShowOpen itself.
    bool listed = true;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        listed = shown->findChild<QComboBox*>("encoding") != nullptr;
        shown->reject();
    });
    EXPECT_EQ(dialogs.ShowOpen(dialog), kCancelError);
    EXPECT_FALSE(listed);
}

// What a file dialog lists in the folder it shows, once its file system model has read it:
// the names, sorted and joined by blanks.
std::string Listed(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>("listView");
    if (view == nullptr) return {};
    QStringList names;
    // Polled until the file system model has filled in, hence the clearing on each pass, without
    // which names would pile up. No rows counts as not read yet, so an empty folder gives an empty
    // string after the full 20 s.
    const auto read = [&] {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            names << view->model()->index(row, 0, root).data().toString();
        }
        names.sort();
        return root.isValid() && !names.isEmpty();
    };
    if (!QTest::qWaitFor(read, 20000)) return {};
    QTest::qWait(200);  // the filter settles after a change of entry
    // Reads again because the first success may have seen the rows of the entry chosen before.
    read();
    return names.join(' ').toStdString();
}

// Chooses the next entry of the file type list as a user does, with the arrow key.
void ChooseNextFileType(QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // A key press makes the combo box report a user's choice, which the dialog follows; setting
    // the index from code does not send that signal.
    QTest::keyClick(types, Qt::Key_Down);
}

// The picture and run dialogs keep their own entries, in order and preselected, and offer
// after them every picture format the program reads, or the files that can be run, and all
// files; each lists what it says.
TEST(QtDialogs, FileDialogsOfferEveryPictureFormatOrEveryProgramAfterTheirOwnEntries) {
    testing::TempFolder folder;
    for (const char* name : {"a.png", "b.webp", "c.jpeg", "d.tif", "notes.txt", "setup.exe"}) {
        testing::TempFolder::WriteBytes(folder.Path(name), "x");
    }
    testing::TempFolder::WriteBytes(folder.Path("tool"), "#!/bin/sh\n");
    // "tool" has no extension and is marked out by its execute permission alone, which is what the
    // programs entry goes by.
    QFile::setPermissions(QString::fromStdString(folder.Path("tool")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.MakeFolder("sub");
    QtDialogs dialogs;

    CommonDialog pictures;
    pictures.title = "Select image to load...";
    pictures.filter =
        "Bitmap Image (*.bmp)|*.bmp|JPEG Image (*.jpg)|*.jpg|GIF CompuServe Image (*.gif)|*.gif|";
    // Counted from 1, so 2 preselects the JPEG entry.
    pictures.filterIndex = 2;
    pictures.more = MoreFileTypes::kPictures;
    pictures.fileName = folder.Path("x");
    QStringList offered;
    std::string picturesListed, allListed;
    QString preselected;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        offered = shown->nameFilters();
        preselected = shown->selectedNameFilter();
        // Two steps down from JPEG, the second entry, pass GIF and reach the added "All pictures"
        // entry, the fourth; one more step reaches all files.
        for (int i = 0; i < 2; ++i) ChooseNextFileType(*shown);
        picturesListed = Listed(*shown);
        ChooseNextFileType(*shown);
        allListed = Listed(*shown);
        shown->reject();
    });
    EXPECT_EQ(dialogs.ShowOpen(pictures), kCancelError);
    // Stops the test here on a wrong count, since entries 3 and 4 are indexed below.
    ASSERT_EQ(offered.size(), 5);
    EXPECT_EQ(offered.mid(0, 3).join('|').toStdString(),
              "Bitmap Image (*.bmp)|JPEG Image (*.jpg)|GIF CompuServe Image (*.gif)");
    EXPECT_TRUE(offered[3].startsWith("All pictures (")) << offered[3].toStdString();
    for (const char* pattern : {"*.png", "*.jpeg", "*.jpg", "*.bmp", "*.gif", "*.webp", "*.tif"}) {
        // Split into whole patterns, because a plain substring search would find "*.tif" inside
        // "*.tiff".
        EXPECT_TRUE(offered[3].split(QRegularExpression("[ ()]")).contains(pattern)) << pattern;
    }
    EXPECT_EQ(offered[4], "All files (*)");
    EXPECT_EQ(preselected, "JPEG Image (*.jpg)");
    // The folder is listed under each entry, so that the user can still move into it.
    EXPECT_EQ(picturesListed, "a.png b.webp c.jpeg d.tif sub");
    EXPECT_EQ(allListed, "a.png b.webp c.jpeg d.tif notes.txt setup.exe sub tool");

    CommonDialog run;
    run.title = "Select file to run...";
    run.filter = "Executable (*.exe)|*.exe|";
    run.more = MoreFileTypes::kPrograms;
    run.fileName = folder.Path("x");
    std::string exeListed, programsListed;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        offered = shown->nameFilters();
        preselected = shown->selectedNameFilter();
        exeListed = Listed(*shown);
        ChooseNextFileType(*shown);
        programsListed = Listed(*shown);
        ChooseNextFileType(*shown);
        allListed = Listed(*shown);
        // The program chosen by name.
        auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
        edit->setText("tool");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.ShowOpen(run), 0);
    EXPECT_EQ(offered.join('|').toStdString(), "Executable (*.exe)|Programs (*)|All files (*)");
    EXPECT_EQ(preselected, "Executable (*.exe)");
    EXPECT_EQ(exeListed, "setup.exe sub");
    // This entry has the same "*" pattern as all files, so the difference comes from the
    // permission: setup.exe is missing here despite its extension.
    EXPECT_EQ(programsListed, "sub tool") << "executable files, and folders";
    EXPECT_EQ(allListed, "a.png b.webp c.jpeg d.tif notes.txt setup.exe sub tool");
    EXPECT_EQ(run.fileName, folder.Path("tool"));
}

// Types into the next input box, notes how it shows what is typed, and presses OK.
struct TypeInto {
    QString name;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // The timer keeps a pointer to this object, so it must be a named local that stays in place
    // until the box has closed. If no input box is up, name stays empty and the name check in the
    // test fails.
    explicit TypeInto(const QString& text) {
        QTimer::singleShot(0, [this, text] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            name = dialog->objectName();
            auto* field = dialog->findChild<QLineEdit*>();
            echo = field->echoMode();
            QTest::keyClicks(field, text);
            dialog->accept();
        });
    }
};

TEST(QtDialogs, PasswordBoxesMaskWhatIsTypedAndInputBoxesDoNot) {
    QtDialogs dialogs;
    {
        TypeInto typing("S3cret word");
        const InputBoxAnswer answer = dialogs.PasswordBox("Password?", "Tavrin 98");
        EXPECT_EQ(typing.name, "passwordbox");
        EXPECT_EQ(typing.echo, QLineEdit::Password);
        EXPECT_TRUE(answer.accepted);
        // Masking changes the display alone: the answer holds the characters as typed, including
        // the capital and the blank.
        EXPECT_EQ(answer.text, "S3cret word");
    }
    {
        TypeInto typing("plain");
        const InputBoxAnswer answer = dialogs.InputBox("Title?", "Tavrin 98", "");
        EXPECT_EQ(typing.name, "inputbox");
        EXPECT_EQ(typing.echo, QLineEdit::Normal);
        EXPECT_EQ(answer.text, "plain");
    }
}

}  // namespace
}  // namespace corvelle
