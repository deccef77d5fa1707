#include "protection/protected_save.h"

#include <gtest/gtest.h>

#include <QDir>

#include "protection/protected_file.h"
#include "tests/support/protection_fixture.h"

namespace corvelle {
namespace {

using testing::TempFolder;

constexpr const char* kEditPrompt =
    "passwordbox \"Tavrin 98\" \"Enter EDIT password to use in CP file.\"";
constexpr const char* kRunPrompt =
    "passwordbox \"Tavrin 98\" \"Enter RUN password to use in CP file. (blank=none)\"";

std::string SaveDialog(const std::string& proposed) {
    return "dialog.save \"Save Code Protected File As\" ext \".qCP\" filter \"Code Protected "
           "Batch File (*.qCP)|*.qCP\" index 1 name \"" +
           proposed + "\"";
}

class ProtectedSaveTest : public ::testing::Test, public testing::ProtectionFixture {
protected:
    ProtectedSaveTest() {
        view.SetEditorText("ECHO.one\r\nECHO.two");
        view.caption = "Corvelle - [/old/place.qvx]";
        document = {false, true, "/old/place.qvx", {}};
        log.Clear();
    }
    DecodedFile Read(const std::string& path) {
        const ProtectedReadResult read = ReadProtectedFile(path);
        EXPECT_TRUE(read.ok && read.file.valid) << path;
        return read.file;
    }
};

TEST_F(ProtectedSaveTest, FirstSaveAsksForBothPasswordsMaskedThenForTheFile) {
    const std::string path = folder.Path("show.qCP");
    Answer("Edit Me");
    Answer("RunMe");
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();

    EXPECT_EQ(Asked(), (std::vector<std::string>{kEditPrompt, kRunPrompt, SaveDialog("")}));
    const DecodedFile file = Read(path);
    EXPECT_EQ(file.storedEditLine, ";EDITPSW=Edit Me");
    EXPECT_EQ(file.storedRunLine, ";RUNPSW=RunMe");
    EXPECT_EQ(file.text, "ECHO.one\r\nECHO.two");
    EXPECT_EQ(view.statusText, "* ENCRYPTED");
    EXPECT_EQ(view.caption, "Corvelle - [/old/place.qvx]");  // the caption keeps the old name
    EXPECT_EQ(document.documentPath, path);
    EXPECT_TRUE(document.documentSaved);
    EXPECT_FALSE(document.hasFileName);
    EXPECT_FALSE(state.reuseProtectedPath);

    // Once set, a password is not asked for again; the dialog proposes the last name.
    log.Clear();
    view.SetEditorText("ECHO.three");
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();
    EXPECT_EQ(Asked(), (std::vector<std::string>{SaveDialog(path)}));
    EXPECT_EQ(Read(path).text, "ECHO.three");
}

// Onto an existing file named in CJK in a folder named in Cyrillic: that file is replaced, no
// other is made, and it opens again with its password.
TEST_F(ProtectedSaveTest, ReplacesAFileNamedBeyondWindows1252InItsFolder) {
    const std::string dom = folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC");
    const std::string path =
        SavedFile("\xD0\x94\xD0\xBE\xD0\xBC/\xE9\x9F\xB3\xE6\xA5\xBD.qCP", "old", "", "ECHO.old");
    ASSERT_EQ(path, dom + "/\xE9\x9F\xB3\xE6\xA5\xBD.qCP");
    state.editPassword = "Edit";
    state.runPassword = "Run";
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();
    EXPECT_EQ(Read(path).text, "ECHO.one\r\nECHO.two");
    EXPECT_EQ(Read(path).storedEditLine, ";EDITPSW=Edit");
    EXPECT_EQ(QDir(QString::fromStdString(dom)).entryList(QDir::Files),
              QStringList{QString::fromUtf8("音楽.qCP")});
    EXPECT_EQ(document.documentPath, path);
    EXPECT_EQ(view.statusText, "* ENCRYPTED");
}

TEST_F(ProtectedSaveTest, CancelledPromptsSaveWithoutPasswordsAndABlankRunPasswordIsAskedAgain) {
    const std::string path = folder.Path("open.qCP");
    Cancel();
    Cancel();
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();
    DecodedFile file = Read(path);
    EXPECT_EQ(file.storedEditLine, ";EDITPSW=");
    EXPECT_EQ(file.storedRunLine, ";RUNPSW=");

    log.Clear();
    Answer("e");
    Answer("");
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();
    EXPECT_EQ(Asked(), (std::vector<std::string>{kEditPrompt, kRunPrompt, SaveDialog(path)}));
    log.Clear();
    Answer("");
    boxes.fileChoices.push_back(path);
    save.SaveCodeProtectedFile();
    EXPECT_EQ(Asked(), (std::vector<std::string>{kRunPrompt, SaveDialog(path)}));
    EXPECT_EQ(Read(path).storedEditLine, ";EDITPSW=e");
}

TEST_F(ProtectedSaveTest, CancelInTheDialogChangesNothingButKeepsThePasswords) {
    Answer("edit");
    Answer("run");
    boxes.fileChoices.push_back(std::nullopt);
    view.statusText = "*";
    save.SaveCodeProtectedFile();
    EXPECT_EQ(folder.Listing(), "");
    EXPECT_EQ(view.statusText, "*");
    EXPECT_EQ(document.documentPath, "/old/place.qvx");
    EXPECT_FALSE(document.documentSaved);
    EXPECT_TRUE(document.hasFileName);
    EXPECT_EQ(state.editPassword, "edit");
    EXPECT_EQ(state.runPassword, "run");
}

// The toolbar's Save on a protected document: no prompt, no dialog, the same file again.
TEST_F(ProtectedSaveTest, ToolbarSaveRewritesAProtectedPathInAnyLetterCase) {
    for (const std::string name : {"a.qCP", "b.QCP", "c.qcp", "dqcp"}) {
        const std::string path = folder.Path(name);
        document = {false, false, path, {}};
        state.editPassword = "";
        state.runPassword = "";
        view.SetEditorText("ECHO." + name);
        log.Clear();
        files.ToolbarSave();
        EXPECT_EQ(Asked(), std::vector<std::string>{}) << name;
        EXPECT_EQ(Read(path).text, "ECHO." + name);
        EXPECT_EQ(Read(path).storedRunLine, ";RUNPSW=");
        EXPECT_FALSE(state.reuseProtectedPath);
        EXPECT_TRUE(document.documentSaved);
        EXPECT_EQ(view.statusText, "* ENCRYPTED");
    }
    // A plain path takes the plain Save.
    const std::string plain = folder.Path("plain.qvx");
    document = {false, true, plain, {}};
    files.ToolbarSave();
    EXPECT_EQ(TempFolder::ReadBytes(plain), "ECHO.dqcp\r\n");
}

// A document opened from a protected file stays protected through menu Save (Ctrl+S) and
// through Save As onto a protected name, which the plain dialog offers as well.
TEST_F(ProtectedSaveTest, MenuSaveAndSaveAsKeepAProtectedDocumentProtected) {
    const std::string path = SavedFile("show.qCP", "edit", "run", "ECHO.first");
    boxes.answers.push_back(box::kAnswerNo);  // the unsaved text of the fixture
    boxes.fileChoices.push_back(path);
    Answer("edit");
    open.OpenCodeProtectedFile();
    ASSERT_EQ(view.editorText, "ECHO.first");
    view.SetEditorText("ECHO.second");
    log.Clear();
    EXPECT_TRUE(files.SaveScript());
    EXPECT_EQ(Asked(), std::vector<std::string>{}) << "no dialog, no prompt";
    EXPECT_EQ(Read(path).text, "ECHO.second");
    EXPECT_TRUE(PasswordMatches(Read(path).storedEditLine, kEditLinePrefix, "edit"));

    const std::string copy = folder.Path("copy.QCP");
    boxes.fileChoices.push_back(copy);
    EXPECT_TRUE(files.SaveScriptAs());
    EXPECT_EQ(Read(copy).text, "ECHO.second");
    EXPECT_TRUE(PasswordMatches(Read(copy).storedRunLine, kRunLinePrefix, "run"));
    EXPECT_EQ(document.documentPath, copy);
    EXPECT_EQ(view.statusText, "* ENCRYPTED");

    // A plain script saved as a protected name asks for its passwords, as Save .qCP File does.
    view.SetEditorText("ECHO.plain");
    document = {false, true, folder.Path("plain.qvx"), {}};
    state.editPassword.clear();
    state.runPassword.clear();
    log.Clear();
    Answer("e2");
    Answer("");
    const std::string fresh = folder.Path("fresh.qcp");
    boxes.fileChoices.push_back(fresh);
    EXPECT_TRUE(files.SaveScriptAs());
    EXPECT_EQ(Read(fresh).text, "ECHO.plain");
    EXPECT_TRUE(PasswordMatches(Read(fresh).storedEditLine, kEditLinePrefix, "e2"));
}

// What a protected file cannot keep is refused before anything is chosen or written: the
// program goes on, with the text, the document and the old file as they were.
TEST_F(ProtectedSaveTest, RefusesTextThatWouldNotComeBackWhole) {
    const std::string path = SavedFile("kept.qCP", "old", "", "ECHO.old");
    const std::string before = TempFolder::ReadBytes(path);
    const struct {
        std::string edit, run, text;
        std::string message;
    } cases[] = {
        {"e", "r", "ECHO.a\r\nECHO.caf\xC3\xA9",
         "msgbox 48 \"DANGER\" \"During encryption there was an error.\\nThe character "
         "\\\"\\xC3\\xA9\\\" (code 233) in line 2 cannot be stored in a protected file.\\nNothing "
         "was saved.\""},
        // A character beyond the code page is named, with its line, and is never stored as
        // another.
        {"e", "r", "ECHO.a\r\nECHO.b\r\nTITLE.\xCE\xA9",
         "msgbox 48 \"DANGER\" \"During encryption there was an error.\\nThe character "
         "\\\"\\xCE\\xA9\\\" (U+03A9) in line 3 cannot be stored in a protected file.\\nNothing "
         "was saved.\""},
        // A "#" before it is refused first, as it comes first.
        {"e", "r", "ECHO.#\r\nTITLE.\xCE\xA9",
         "msgbox 48 \"DANGER\" \"Line 1 holds a \\\"#\\\". A protected file gives its script "
         "back only up to the first \\\"#\\\", so the rest of the script would be lost.\\n"
         "Nothing was saved.\""},
        {"e", "r", "ECHO.a\r\nECHO.b\r\nECHO.#1",
         "msgbox 48 \"DANGER\" \"Line 3 holds a \\\"#\\\". A protected file gives its script "
         "back only up to the first \\\"#\\\", so the rest of the script would be lost.\\n"
         "Nothing was saved.\""},
        {"e#", "r", "ECHO.a",
         "msgbox 48 \"DANGER\" \"The edit password holds a \\\"#\\\", which a protected file "
         "cannot keep: the password would end before it.\\nNothing was saved.\""},
        {"e", "\xC3\xBF", "ECHO.a",
         "msgbox 48 \"DANGER\" \"During encryption there was an error.\\nThe run password "
         "holds a character that a protected file cannot store.\\nNothing was saved.\""},
        // A password character beyond the code page is refused alike, neither it nor the
        // password named: it would otherwise be stored as a substitute that any such
        // character matches.
        {"pw\xCE\xA9\xE2\x82\xACx", "r", "ECHO.a",
         "msgbox 48 \"DANGER\" \"During encryption there was an error.\\nThe edit password "
         "holds a character that a protected file cannot store.\\nNothing was saved.\""},
    };
    for (const auto& c : cases) {
        for (const bool again : {false, true}) {
            document = {false, false, path, {}};
            view.SetEditorText(c.text);
            state.editPassword = c.edit;
            state.runPassword = c.run;
            log.Clear();
            if (again) {
                files.ToolbarSave();
            } else {
                save.SaveCodeProtectedFile();
            }
            EXPECT_EQ(Asked(), std::vector<std::string>{c.message}) << c.text;
            EXPECT_EQ(TempFolder::ReadBytes(path), before);
            EXPECT_EQ(view.editorText, c.text);
            EXPECT_FALSE(document.documentSaved);
            EXPECT_EQ(view.statusText, "*");
            EXPECT_FALSE(state.reuseProtectedPath);
        }
    }
}

// A failed write keeps the old file, says why, and leaves the document unsaved on its old path.
TEST_F(ProtectedSaveTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const std::string path = SavedFile("kept.qCP", "old", "", "ECHO.old");
    const std::string before = TempFolder::ReadBytes(path);
    document = {false, false, path, {}};
    view.SetEditorText(std::string(100000, 'x'));
    log.Clear();
    {
        testing::FileSizeLimit limit(4096);
        files.ToolbarSave();
    }
    EXPECT_EQ(Asked(), std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The protected file "
                                                "could not be saved as " +
                                                path + ".\\nFile too large.\""});
    EXPECT_EQ(TempFolder::ReadBytes(path), before);
    EXPECT_EQ(folder.Listing(), "kept.qCP");
    EXPECT_FALSE(document.documentSaved);
    EXPECT_FALSE(state.reuseProtectedPath);

    // Chosen in the dialog, a place that cannot be written leaves the document's path alone.
    log.Clear();
    state.editPassword = state.runPassword = "set";
    boxes.fileChoices.push_back(folder.Path("missing/new.qCP"));
    save.SaveCodeProtectedFile();
    EXPECT_EQ(Asked().back(),
              "msgbox 16 \"Tavrin 98\" \"The protected file could not be saved "
              "as " +
                  folder.Path("missing/new.qCP") + ".\\nNo such file or directory.\"");
    EXPECT_EQ(document.documentPath, path);
    EXPECT_EQ(view.statusText, "*");
}

// The protected save over a file that has to be written in place, on a full disk: as the
// toolbar's Save of the document's own file and through the dialog, answered Yes to replace.
TEST_F(ProtectedSaveTest, AFailedSaveInPlaceOnAFullDiskPutsTheOldFileBack) {
    const testing::CacheFolder cache(folder);
    const std::string old = TempFolder::ReadBytes(
        SavedFile("old.qCP", "edit", "", std::string(80000, 'o') + "\r\nECHO.old"));
    for (const bool toolbar : {true, false}) {
        const testing::LockedFileOnFullDisk disk(folder, old);
        if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
        document = {false, false, toolbar ? disk.path() : folder.Path("place.qvx"), {}};
        state.editPassword = state.runPassword = "edit";
        view.SetEditorText(std::string(224 * 1024, 'n'));
        if (!toolbar) boxes.fileChoices.push_back(disk.path());
        log.Clear();
        {
            testing::UnprivilegedFileAccess unprivileged;
            if (toolbar) {
                files.ToolbarSave();
            } else {
                save.SaveCodeProtectedFile();
            }
        }
        EXPECT_EQ(Asked().back(),
                  "msgbox 16 \"Tavrin 98\" \"The protected file could not be "
                  "saved as " +
                      disk.path() +
                      ".\\nNo space left on device; its old contents were put "
                      "back.\"");
        EXPECT_TRUE(TempFolder::ReadBytes(disk.path()) == old) << toolbar;
        EXPECT_EQ(Read(disk.path()).text, std::string(80000, 'o') + "\r\nECHO.old");
        EXPECT_FALSE(document.documentSaved);
        EXPECT_EQ(cache.KeptCopies(), "");
    }
}

}  // namespace
}  // namespace corvelle
