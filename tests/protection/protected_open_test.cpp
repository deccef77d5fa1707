#include "protection/protected_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "protection/cipher.h"
#include "tests/support/protection_fixture.h"
#include "tests/support/sanitizer.h"

namespace corvelle {
namespace {

using testing::TempFolder;

constexpr const char* kSavePrompt = "msgbox 35 \"Tavrin 98\" \"Do you wish to save changes?\"";
constexpr const char* kEditPrompt =
    "passwordbox \"Tavrin 98\" \"Please enter password to edit CP File:\"";
constexpr const char* kRunPrompt =
    "passwordbox \"Tavrin 98\" \"Please enter password to run CP File:\"";
constexpr const char* kNotCorrect = "msgbox 16 \"Accessing CP File\" \"Password not correct.\"";
constexpr const char* kDecryptError =
    "msgbox 48 \"DANGER\" \"During decryption there was an error.\"";
constexpr const char* kInvalid =
    "msgbox 16 \"SYSTEM CANCELED:\" \"Due to invalid/corrupted .qCP file.\"";
constexpr off_t kLargeFile = off_t{3} << 30;
// The same for a file that could not be read, with the reason on a line of its own.
std::string Unreadable(const std::string& reason) {
    return "msgbox 16 \"SYSTEM CANCELED:\" " +
           testing::Quote("Due to invalid/corrupted .qCP file.\n" + reason);
}
constexpr const char* kOpenDialog =
    "dialog.open \"Open Code Protected File\" ext \".qCP\" filter \"Code Protected Batch File "
    "(*.qCP)|*.qCP\" index 1 name \"\"";

using Lines = std::vector<std::string>;

class ProtectedOpenTest : public ::testing::Test, public testing::ProtectionFixture {
protected:
    // A document with unsaved edits in the editor, saved before as a plain script.
    ProtectedOpenTest() {
        view.caption = DocumentCaption(plain);
        view.SetEditorText("ECHO.unsaved edit");
        document = {false, true, plain, {}};
        log.Clear();
    }
    void ExpectDocumentUnchanged() {
        EXPECT_EQ(view.editorText, "ECHO.unsaved edit");
        EXPECT_EQ(view.caption, DocumentCaption(plain));
        EXPECT_EQ(view.statusText, "*");
        EXPECT_EQ(document.documentPath, plain);
        EXPECT_FALSE(document.documentSaved);
        EXPECT_TRUE(document.hasFileName);
    }
    // Opens a file for editing, answering the unsaved-changes prompt with No.
    void OpenForEditing(const std::string& path) {
        boxes.answers.push_back(box::kAnswerNo);
        boxes.fileChoices.push_back(path);
        open.OpenCodeProtectedFile();
    }

    const std::string plain = folder.Path("plain.qvx");
};

// In a folder named in Cyrillic, a file named in CJK opens; the script's Windows-1252 letters
// reach the editor as its UTF-8, and a typed password beyond the code page opens nothing.
TEST_F(ProtectedOpenTest, AFileNamedBeyondWindows1252OpensInItsFolder) {
    folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC");
    const std::string path = SavedFile("\xD0\x94\xD0\xBE\xD0\xBC/\xE9\x9F\xB3\xE6\xA5\xBD.qCP",
                                       "pw\x80x", "", "ECHO.\x80 5");
    Answer("PW\xD0\x96\xE2\x82\xACX");  // "PWЖ€X": no character stands in for another
    OpenForEditing(path);
    ExpectDocumentUnchanged();
    Answer("PW\xE2\x82\xACX");
    OpenForEditing(path);
    EXPECT_EQ(view.editorText, "ECHO.\xE2\x82\xAC 5");
    EXPECT_EQ(document.documentPath, path);
    EXPECT_EQ(state.editPassword, "pw\xE2\x82\xACx");
    EXPECT_EQ(view.encodingText, "Windows-1252");
}

TEST_F(ProtectedOpenTest, TheRightEditPasswordInAnyCaseLoadsTheScriptAndItsPasswords) {
    const std::string path = SavedFile("show.qCP", "SeCret", "Run It", "ECHO.a\r\nECHO.b");
    Answer("secret");
    OpenForEditing(path);
    EXPECT_EQ(Asked(), (Lines{kSavePrompt, "msgbox.answer 7", kOpenDialog, kEditPrompt}));
    EXPECT_EQ(view.editorText, "ECHO.a\r\nECHO.b");
    EXPECT_EQ(view.caption, DocumentCaption(path));
    EXPECT_EQ(document.documentPath, path);
    EXPECT_TRUE(document.documentSaved);
    EXPECT_FALSE(document.hasFileName);
    EXPECT_EQ(view.statusText, "");
    EXPECT_EQ(state.editPassword, "SeCret");  // as stored, not as typed
    EXPECT_EQ(state.runPassword, "Run It");
    EXPECT_FALSE(state.protectedOpenMode);
    EXPECT_FALSE(system.busy);

    // The toolbar's Save writes it back with the passwords it came with.
    view.SetEditorText("ECHO.changed");
    files.ToolbarSave();
    Answer("SECRET");
    OpenForEditing(path);
    EXPECT_EQ(view.editorText, "ECHO.changed");
    EXPECT_EQ(state.runPassword, "Run It");
}

// A refused password leaves the document as it was, unsaved edits included; the toolbar's
// Save then writes the old document, not the file that failed to open.
TEST_F(ProtectedOpenTest, AWrongEditPasswordKeepsTheDocument) {
    const std::string path = SavedFile("show.qCP", "secret", "", "ECHO.protected");
    const std::string bytes = TempFolder::ReadBytes(path);
    for (const bool cancelled : {false, true}) {
        log.Clear();
        if (cancelled) {
            Cancel();
        } else {
            Answer("secret ");
        }
        OpenForEditing(path);
        EXPECT_EQ(Asked().back(), kNotCorrect);
        ExpectDocumentUnchanged();
        EXPECT_EQ(state.editPassword, "");
    }
    files.ToolbarSave();
    EXPECT_EQ(TempFolder::ReadBytes(plain), "ECHO.unsaved edit\r\n");
    EXPECT_EQ(TempFolder::ReadBytes(path), bytes);
}

TEST_F(ProtectedOpenTest, AnEmptyStoredEditPasswordOpensOnAnEmptyAnswerOrCancel) {
    const std::string path = SavedFile("open.qCP", "", "", "ECHO.free");
    for (const bool cancelled : {false, true}) {
        view.SetEditorText("ECHO.other");
        if (cancelled) {
            Cancel();
        } else {
            Answer("");
        }
        OpenForEditing(path);
        EXPECT_EQ(view.editorText, "ECHO.free");
    }
}

TEST_F(ProtectedOpenTest, CancelInThePromptOrTheDialogChangesNothing) {
    const std::string path = SavedFile("show.qCP", "", "", "ECHO.x");
    boxes.answers.push_back(box::kAnswerCancel);
    open.OpenCodeProtectedFile();
    EXPECT_EQ(Asked(), (Lines{kSavePrompt, "msgbox.answer 2"}));
    ExpectDocumentUnchanged();

    log.Clear();
    boxes.answers.push_back(box::kAnswerNo);
    boxes.fileChoices.push_back(std::nullopt);
    open.OpenCodeProtectedFile();
    EXPECT_EQ(Asked(), (Lines{kSavePrompt, "msgbox.answer 7", kOpenDialog}));
    ExpectDocumentUnchanged();

    // Yes saves the edits first; a saved document is not asked about.
    log.Clear();
    boxes.answers.push_back(box::kAnswerYes);
    boxes.fileChoices.push_back(path);
    Answer("");
    open.OpenCodeProtectedFile();
    EXPECT_EQ(TempFolder::ReadBytes(plain), "ECHO.unsaved edit\r\n");
    EXPECT_EQ(view.editorText, "ECHO.x");
    log.Clear();
    boxes.fileChoices.push_back(std::nullopt);
    open.OpenCodeProtectedFile();
    EXPECT_EQ(Asked().front().rfind("dialog.open", 0), 0u);
}

// Files that are not protected files: reported once, nothing loaded.
TEST_F(ProtectedOpenTest, WhatIsNotAProtectedFileIsReportedOnce) {
    const std::string protectedFile = SavedFile("show.qCP", "", "", "ECHO.x");
    const std::string firstLine = TempFolder::ReadBytes(protectedFile).substr(0, 12);
    const std::string script = folder.Path("script.qvx");
    TempFolder::WriteBytes(script, "TITLE.A plain script.\r\nECHO.Hello, world.\r\nBEEP.\r\n");
    const std::string oneLine = folder.Path("one.qCP");
    TempFolder::WriteBytes(oneLine, firstLine);
    // Unreadable only for a user the permissions apply to: root reads it all the same.
    const std::string unreadable = folder.Path("locked.qCP");
    TempFolder::WriteBytes(unreadable, firstLine);
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const bool permissionsApply = ::geteuid() != 0;
    // Larger than anything the editor takes, without writing its bytes: a sparse file.
    const std::string large = folder.Path("large.qCP");
    TempFolder::WriteBytes(large, firstLine);
    ASSERT_EQ(::truncate(large.c_str(), kLargeFile), 0);
    // The size, then what this machine can open, which depends on its memory.
    const std::string largeReason = "It is too large to open (3.0 GB; at most ";
    const struct {
        std::string path;
        Lines reports;
    } cases[] = {
        {script, {kDecryptError, kInvalid}},
        {oneLine, {kInvalid}},
        {folder.Path("missing.qCP"), {Unreadable("No such file or directory.")}},
        {folder.Path(""), {Unreadable("It is a folder, not a file.")}},
        {unreadable, {Unreadable("Permission denied.")}},
        {large, {}},
    };
    for (const auto& c : cases) {
        if (c.path == unreadable && !permissionsApply) continue;
        log.Clear();
        OpenForEditing(c.path);
        const Lines asked = Asked();
        if (c.path == large) {
            ASSERT_EQ(asked.size(), 4u);
            std::string start = Unreadable(largeReason);
            start.pop_back();  // the closing quote
            EXPECT_EQ(asked[3].rfind(start, 0), 0u) << asked[3];
            EXPECT_EQ(asked[3].substr(asked[3].size() - 2), ".\"") << asked[3];
        } else {
            EXPECT_EQ(Lines(asked.begin() + 3, asked.end()), c.reports) << c.path;
        }
        ExpectDocumentUnchanged();
        EXPECT_FALSE(system.busy);
    }
}

TEST_F(ProtectedOpenTest, AnEmptyFileAsksAndNoAnswerMatches) {
    const std::string empty = folder.Path("empty.qCP");
    TempFolder::WriteBytes(empty, "");
    Answer("");
    OpenForEditing(empty);
    EXPECT_EQ(Asked(),
              (Lines{kSavePrompt, "msgbox.answer 7", kOpenDialog, kEditPrompt, kNotCorrect}));
    ExpectDocumentUnchanged();
}

TEST_F(ProtectedOpenTest, TheTextEndsAtItsFirstHash) {
    const std::string path = folder.Path("cut.qCP");
    const std::string line1 = EncryptText(";EDITPSW=").text, line2 = EncryptText(";RUNPSW=").text;
    TempFolder::WriteBytes(
        path, line1 + "\r\n" + line2 + "\r\n" + EncryptText("ECHO.a#ECHO.b").text + "\r\n");
    Answer("");
    OpenForEditing(path);
    EXPECT_EQ(view.editorText, "ECHO.a");
}

// Run mode: the command line names the file; the program ends in every case.
class ProtectedRunTest : public ProtectedOpenTest {
protected:
    bool RunFile(const std::string& path) {
        platform.startupArgument = path;
        log.Clear();
        return testing::EndsTheProgram([this] { open.RunCodeProtectedFile(); });
    }
    Lines Output() const { return log.Filter({"output.append"}); }
};

TEST_F(ProtectedRunTest, AFileWithoutARunPasswordRunsAtOnceAndEnds) {
    const std::string path = SavedFile("show.qCP", "edit", "", "ECHO.one\r\nECHO.two");
    EXPECT_TRUE(RunFile(path));
    EXPECT_EQ(Output(), (Lines{"output.append \"one\"", "output.append \"two\""}));
    EXPECT_EQ(Asked(), Lines{"system.end"});
    EXPECT_TRUE(state.protectedOpenMode);
    EXPECT_TRUE(platform.output.visible);  // ended at once, not through the editor's clean-up
    EXPECT_EQ(platform.mainWindow.DocumentFolder(), "/doc");
    EXPECT_EQ(document.documentPath, path);
}

TEST_F(ProtectedRunTest, TheRunPasswordIsAskedMaskedAndComparedWithoutCase) {
    const std::string path = SavedFile("show.qCP", "edit", "Go Now", "ECHO.ran");
    const struct {
        std::optional<std::string> answer;
        bool runs;
    } cases[] = {
        {"go now", true}, {"GO NOW", true}, {"Go", false}, {"edit", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        if (c.answer) {
            Answer(*c.answer);
        } else {
            Cancel();
        }
        EXPECT_TRUE(RunFile(path));
        EXPECT_EQ(Asked().front(), kRunPrompt);
        if (c.runs) {
            EXPECT_EQ(Output(), Lines{"output.append \"ran\""});
            EXPECT_EQ(Asked(), (Lines{kRunPrompt, "system.end"}));
        } else {
            EXPECT_EQ(Output(), Lines{});
            EXPECT_EQ(Asked(), (Lines{kRunPrompt, kNotCorrect, "system.end 1"}));
        }
    }
}

// This process's resident memory, and its peak since the peak was last reset, in bytes; 0 where
// the kernel does not tell.
std::size_t MemoryFigure(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::strlen(field))) * 1024;
    }
    return 0;
}

bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// The file is read, deciphered and run with no more than two copies of the text at any time:
// the editor, never shown, is not given one.
TEST_F(ProtectedRunTest, ARunHoldsNoMoreThanTwoCopiesOfTheText) {
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    std::string text;
    while (text.size() < (32u << 20)) text += ";" + std::string(998, 'x') + "\r\n";
    text += "ECHO.end";
    const std::size_t size = text.size();
    const std::string path = SavedFile("big.qCP", "edit", "", text);
    std::string().swap(text);
    platform.mainWindow.logStatus = false;
    if (!ResetPeakMemory()) GTEST_SKIP() << "the kernel cannot reset this process's peak memory";
    const std::size_t before = MemoryFigure("VmRSS:");
    EXPECT_TRUE(RunFile(path));
    const std::size_t peak = MemoryFigure("VmHWM:");
    ASSERT_GT(peak, 0u);
    EXPECT_EQ(Output(), Lines{"output.append \"end\""});
    EXPECT_LT(static_cast<double>(peak - before) / static_cast<double>(size), 2.5);
}

TEST_F(ProtectedRunTest, AnInvalidFileIsReportedAndTheProgramEnds) {
    TempFolder::WriteBytes(plain, "ECHO.Hello, world.\r\n");
    EXPECT_TRUE(RunFile(plain));
    // A file that cannot be opened ends the program with the status a command line reads so.
    EXPECT_EQ(Asked(), (Lines{kDecryptError, kInvalid, "system.end 2"}));
    EXPECT_TRUE(RunFile(folder.Path("missing.qCP")));
    EXPECT_EQ(Asked(), (Lines{Unreadable("No such file or directory."), "system.end 2"}));
    EXPECT_EQ(Output(), Lines{});
}

TEST_F(ProtectedRunTest, AnInterruptedRunEndsTheProgramToo) {
    const std::string path = SavedFile("wait.qCP", "", "", "ECHO.before\r\nPAUSE.\r\nECHO.after");
    platform.Queue("key 27");
    EXPECT_TRUE(RunFile(path));
    EXPECT_EQ(Output(), (Lines{"output.append \"before\"",
                               "output.append \"Press any key to continue...\""}));
    // Escape is a run that did not reach its end.
    EXPECT_EQ(log.Filter({"system.end"}), Lines{"system.end 1"});
}

}  // namespace
}  // namespace corvelle
