/*
 * Drives FileCommands (New, Open, Save, Save As, Exit and Close) against a fake view, fake boxes
 * and a fake system, but with real files in a temporary folder. A test queues the answers and file
 * choices a command will ask for, runs the command, then checks the document state, the view, the
 * bytes on disk and the lines the fakes wrote to one shared transcript. The queues have to be
 * filled before the command runs, and the transcript cleared after the setup, or lines of the
 * setup mix with those of the command. Commands and tests share one DocumentState, so a test can
 * also set its fields directly.
 */
#include "editor/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "editor/script_file.h"
#include "engine/script_encoding.h"
#include "tests/support/fake_document_view.h"
#include "tests/support/fake_platform.h"
#include "tests/support/file_fixtures.h"

namespace corvelle {
namespace {

using testing::FakeBoxes;
using testing::FakeDocumentView;
using testing::FakeSystem;
using testing::TempFolder;
using testing::Transcript;

// The unsaved-changes prompt exactly as the transcript records it. Tests compare the whole line,
// so another title, wording or flag number in the prompt makes them fail.
constexpr const char* kPrompt = "msgbox 35 \"Tavrin 98\" \"Do you wish to save changes?\"";

// GoogleTest builds a new fixture for each test, so the folder, the transcript, the queues and the
// document start afresh. Within one test they carry over from round to round of a loop, which is
// why the loops set them again.
class FileCommandsTest : public ::testing::Test {
protected:
    // Stands in for the text box's change signal: SetEditorText with a different text runs the
    // change rule in OnTextChanged. Assigning view.editorText directly bypasses it, so a test can
    // change the text without marking the document changed.
    FileCommandsTest() {
        view.onTextChanged = [this] { commands.OnTextChanged(); };
    }

    // A document saved to `path` and then edited.
    void EditedDocument(const std::string& path, const std::string& text) {
        // The two flags are documentSaved and hasFileName, so this is a named document with
        // unsaved changes. Text and status are assigned directly, not through SetEditorText, and
        // the transcript is cleared last, so a later check sees only what the command under test
        // did.
        document = {false, true, path, {}};
        view.caption = DocumentCaption(path);
        view.editorText = text;
        view.statusText = "*";
        log.Clear();
    }
    template <typename Command>
    bool Ends(Command command) {
        return testing::EndsTheProgram(command);
    }
    // Matches by prefix, and a trailing space matters: "msgbox" takes both the box line and its
    // "msgbox.answer 2" line, "msgbox " takes the boxes without the answers, and "msgbox 16"
    // leaves out the unsaved-changes prompt, which starts with "msgbox 35".
    std::vector<std::string> Lines(const std::vector<std::string>& prefixes) const {
        return log.Filter(prefixes);
    }

    TempFolder folder;
    // Members are built in the order of declaration, so the transcript has to stand before the
    // fakes that take it, and commands has to come last, after everything it is given. Moving
    // commands up would hand it objects not yet built.
    Transcript log;
    FakeBoxes boxes{log};
    FakeSystem system{log};
    FakeDocumentView view{log};
    DocumentState document;
    // Commands see later changes to this string, as they do with document: a test sets it after
    // the fixture is built and the change rule follows it.
    std::string startupArgument;
    // The one fake goes in twice because it plays both the message boxes, fed from answers, and
    // the file dialogs, fed from fileChoices.
    FileCommands commands{document, startupArgument, view, boxes, boxes, system};
};

TEST_F(FileCommandsTest, EditsMarkTheDocumentChangedOnlyWithoutAStartupArgument) {
    view.SetEditorText("echo.hi");
    EXPECT_FALSE(document.documentSaved);
    EXPECT_EQ(view.statusText, "*");

    document.documentSaved = true;
    view.statusText = "";
    view.SetEditorText("echo.hi");  // the same text: no change
    EXPECT_TRUE(document.documentSaved);

    // With a startup argument set, a text change leaves both the saved flag and the status alone,
    // so text that arrives while the startup script loads does not count as an edit. The path is
    // never opened here, so the file need not exist.
    startupArgument = "/scripts/start.qvx";
    view.SetEditorText("echo.loading");
    EXPECT_TRUE(document.documentSaved);
    EXPECT_EQ(view.statusText, "");
}

TEST_F(FileCommandsTest, SaveAsWritesTheTextAndNamesTheDocument) {
    view.SetEditorText("a\r\nb");
    const std::string path = folder.Path("new.qvx");
    boxes.fileChoices.push_back(path);
    log.Clear();

    EXPECT_TRUE(commands.SaveScript());  // untitled: Save asks for a name
    // Saving ends the last line with CR LF: the editor's "a\r\nb" becomes "a\r\nb\r\n" on disk.
    // Opening takes that last line end off again, so a load followed by a save does not add an
    // empty line.
    EXPECT_EQ(TempFolder::ReadBytes(path), "a\r\nb\r\n");
    EXPECT_EQ(document.documentPath, path);
    EXPECT_TRUE(document.hasFileName);
    EXPECT_TRUE(document.documentSaved);
    EXPECT_EQ(view.caption, "Corvelle - [" + path + "]");
    EXPECT_EQ(view.statusText, "");
    EXPECT_EQ(
        Lines({"dialog"}),
        std::vector<std::string>{
            "dialog.save \"Save File As\" ext \"*.qvx\" filter \"Windows Batch File "
            "(*.qvx)|*.qvx|Text File (*.txt)|*.txt|All Files (*.*)|*.*|\" index 1 name \"\""});

    // Named now: Save writes without asking, and the dialog remembers the name.
    view.SetEditorText("c");
    EXPECT_TRUE(commands.SaveScript());
    EXPECT_EQ(TempFolder::ReadBytes(path), "c\r\n");
    // An empty choice is the dialog cancelled. The dialog still writes its transcript line first,
    // and as a cancelled Save As does nothing after it, that line is the last one, where the
    // proposed name can be read.
    boxes.fileChoices.push_back(std::nullopt);
    commands.SaveScriptAs();
    EXPECT_EQ(log.Lines().back().substr(log.Lines().back().find("name")), "name \"" + path + "\"");
}

TEST_F(FileCommandsTest, SaveWithTheDialogCancelledChangesNothing) {
    view.SetEditorText("text");
    log.Clear();
    boxes.fileChoices.push_back(std::nullopt);
    EXPECT_FALSE(commands.SaveScript());
    EXPECT_FALSE(document.documentSaved);
    EXPECT_FALSE(document.hasFileName);
    EXPECT_EQ(document.documentPath, "");
    EXPECT_EQ(view.caption, kUntitledCaption);
    EXPECT_EQ(view.statusText, "*");
    // Any change to the window would leave a line starting with "form1", so an empty list shows
    // that neither caption, pointer nor status was touched, not even to be set back afterwards.
    EXPECT_EQ(Lines({"form1"}), std::vector<std::string>{});
}

// A save that fails says so, names the file and the reason, and leaves the document unsaved
// under its old name.
TEST_F(FileCommandsTest, FailedSavesAreReportedAndChangeNothing) {
    const std::string old = folder.Path("old.qvx");
    // A regular file used as if it were a folder: a path below it fails with "Not a directory", a
    // different error from that of a missing folder. An empty name passed to folder.Path gives the
    // third case, the folder itself.
    const std::string plain = folder.Path("plain.txt");
    TempFolder::WriteBytes(plain, "x");
    const struct {
        std::string path;
        std::string reason;
    } failures[] = {
        {folder.Path("missing/new.qvx"), "No such file or directory"},
        {plain + "/new.qvx", "Not a directory"},
        {folder.Path(""), "It is a folder, not a file"},
    };
    for (const auto& f : failures) {
        // The failing path reaches the command in two ways. For Save As the dialog supplies it
        // while the document keeps its old path; for Save it is the document's own path.
        // pathBefore holds whichever the document had, so the same checks serve both.
        for (const bool saveAs : {false, true}) {
            EditedDocument(old, "edited");
            if (saveAs) {
                boxes.fileChoices.push_back(f.path);
            } else {
                document.documentPath = f.path;
                view.caption = DocumentCaption(f.path);
            }
            const std::string pathBefore = document.documentPath;
            EXPECT_FALSE(saveAs ? commands.SaveScriptAs() : commands.SaveScript());
            EXPECT_EQ(Lines({"msgbox"}),
                      std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The script could not be "
                                               "saved as " +
                                               f.path + ".\\n" + f.reason + ".\""});
            EXPECT_FALSE(document.documentSaved) << f.path;
            EXPECT_EQ(document.documentPath, pathBefore);
            EXPECT_EQ(view.caption, DocumentCaption(pathBefore));
            EXPECT_EQ(view.statusText, "*");
        }
    }
}

TEST_F(FileCommandsTest, SaveIntoAReadOnlyFolderIsReported) {
    const std::string locked = folder.Path("locked");
    // Mode 0555 allows listing and entering the folder but not creating files in it. Permission
    // bits do not stop root, so the save has to run with UnprivilegedFileAccess in scope; the
    // inner block ends that scope before the checks.
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    EditedDocument(locked + "/script.qvx", "edited");
    {
        testing::UnprivilegedFileAccess unprivileged;
        EXPECT_FALSE(commands.SaveScript());
    }
    EXPECT_EQ(Lines({"msgbox"}), std::vector<std::string>{
                                     "msgbox 16 \"Tavrin 98\" \"The script could not be saved as " +
                                     locked + "/script.qvx.\\nPermission denied.\""});
    EXPECT_FALSE(document.documentSaved);
}

TEST_F(FileCommandsTest, OpenLoadsTheFileAndMarksItSaved) {
    const std::string path = folder.Path("in.qvx");
    TempFolder::WriteBytes(path, "title.x\r\necho.a\nb\rbeep.\r\n");
    view.SetEditorText("old");
    // The text set above marked the document changed, so Open first asks about saving. The No
    // answer has to be queued beside the file choice, since the command uses both, the answer
    // first.
    boxes.answers.push_back(box::kAnswerNo);
    boxes.fileChoices.push_back(path);
    log.Clear();

    commands.OpenScript();
    // Line ends after loading: CR LF stays, the lone LF after "echo.a" stays, the lone CR after
    // "b" becomes CR LF, and the final CR LF is dropped.
    EXPECT_EQ(view.editorText, "title.x\r\necho.a\nb\r\nbeep.");
    EXPECT_TRUE(document.documentSaved);
    EXPECT_TRUE(document.hasFileName);
    EXPECT_EQ(document.documentPath, path);
    EXPECT_EQ(view.caption, "Corvelle - [" + path + "]");
    EXPECT_EQ(view.statusText, "");
    EXPECT_FALSE(view.loading);
    // The order is part of the check: the prompt and the dialog come before the window changes,
    // and the busy pointer goes on before loading starts and off after it ends, so the two are
    // nested.
    EXPECT_EQ(Lines({"msgbox ", "dialog", "form1.caption", "form1.pointer", "form1.loading"}),
              (std::vector<std::string>{
                  kPrompt,
                  "dialog.open \"Open File\" ext \"*.qvx\" filter \"Windows Batch File "
                  "(*.qvx)|*.qvx|Text File (*.txt)|*.txt|All Files (*.*)|*.*|\" index 1 name \"\"",
                  "form1.caption \"Corvelle - [" + path + "]\"", "form1.pointer busy",
                  "form1.loading on", "form1.loading off", "form1.pointer default",
                  "form1.caption \"Corvelle - [" + path + "]\""}));
}

constexpr const char* kSavedAsUtf8 =
    "Saved as UTF-8: the script holds characters Windows-1252 lacks.";
const std::string kDom = "\xD0\x94\xD0\xBE\xD0\xBC";              // "Дом"
const std::string kMusic = "\xE9\x9F\xB3\xE6\xA5\xBD";            // "音楽"
const std::string kOmega = "\xCE\xA9mega\xE2\x86\x92x \xC3\xA9";  // "Ωmega→x é"

// In a folder named in Cyrillic, a file named in CJK: each document keeps the encoding it was
// read in, shown in the status bar, and a Windows-1252 one that comes to hold what the code page
// lacks (typed, pasted, an input box's answer) is saved as UTF-8, saying so.
TEST_F(FileCommandsTest, SaveKeepsTheEncodingOrWidensItToUtf8AndSaysSo) {
    const std::string path = folder.MakeFolder(kDom) + "/" + kMusic + ".qvx";
    // The disk side is in the file's encoding and the editor side is UTF-8. In the first case the
    // byte E9 is read as é, held as C3 A9 and written back as E9, and the added euro sign goes
    // from E2 82 AC to the single byte 80. Omega has no place in Windows-1252, so the second case
    // comes out as UTF-8.
    const struct {
        const char* name;
        std::string onDisk;
        std::string edited;  // the editor text before Save
        // In the third case the literal is split after the byte order mark, because a hex escape
        // takes in as many hex digits as follow it: joined to "echo.", the BF would swallow the
        // "e" and "c".
        std::string saved;
        const char* encodingAfter;
        const char* status;
    } cases[] = {
        {"Windows-1252 stays", "title.caf\xE9\r\n", "title.caf\xC3\xA9 \xE2\x82\xAC",
         "title.caf\xE9 \x80\r\n", "Windows-1252", ""},
        {"Windows-1252 widened", "title.caf\xE9\r\n", "title." + kOmega, "title." + kOmega + "\r\n",
         "UTF-8", kSavedAsUtf8},
        {"UTF-8 with its mark", std::string(kUtf8Mark) + "echo." + kDom + "\r\n", "echo." + kMusic,
         "\xEF\xBB\xBF"
         "echo." +
             kMusic + "\r\n",
         "UTF-8 with BOM", ""},
        {"UTF-8 stays UTF-8 with only ASCII", "echo." + kDom + "\r\n", "echo.x", "echo.x\r\n",
         "UTF-8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The four cases share one path, so each has to put its own bytes there before it opens
        // the file; otherwise it would read what the case before saved. OpenScriptFile is given
        // the path, so no file choice is queued.
        TempFolder::WriteBytes(path, c.onDisk);
        commands.OpenScriptFile(path);
        view.SetEditorText(c.edited);
        ASSERT_TRUE(commands.SaveScript());
        EXPECT_EQ(TempFolder::ReadBytes(path), c.saved);
        EXPECT_EQ(view.encodingText, c.encodingAfter);
        EXPECT_EQ(view.statusText, c.status);
        EXPECT_EQ(EncodingName(document.encoding), c.encodingAfter);
        // Saved once as UTF-8, it stays so without a note.
        ASSERT_TRUE(commands.SaveScript());
        EXPECT_EQ(view.statusText, "");
    }
    // A new document is Windows-1252.
    commands.NewFromMenu();
    EXPECT_EQ(view.encodingText, "Windows-1252");
}

// Save As offers the encoding Save would use, and takes the one chosen; Windows-1252 for a text
// that needs more is refused, naming the first such character and its line, with nothing
// written.
TEST_F(FileCommandsTest, SaveAsChoosesTheEncodingAndRefusesWindows1252ForWhatItLacks) {
    const std::string folderPath = folder.MakeFolder(kDom);
    const std::string text = "echo.caf\xC3\xA9\r\ntitle." + kOmega;
    view.SetEditorText(text);
    log.Clear();
    boxes.fileChoices = {folderPath + "/a.qvx"};
    // A queued encoding stands for the user picking one in the dialog. With none queued, as in the
    // next save of this test, the dialog's own proposal is taken.
    boxes.encodingChoices = {"Windows-1252"};
    EXPECT_FALSE(commands.SaveScriptAs());
    EXPECT_EQ(commands.Comdia().encoding, "Windows-1252");
    EXPECT_EQ(commands.Comdia().encodings,
              (std::vector<std::string>{"Windows-1252", "UTF-8", "UTF-8 with BOM"}));
    EXPECT_EQ(
        Lines({"msgbox"}),
        std::vector<std::string>{
            "msgbox 48 \"Tavrin 98\" \"The script cannot be saved as Windows-1252: it lacks "
            "\\\"\\xCE\\xA9\\\" (U+03A9) in line 2.\\nChoose UTF-8 to keep every character.\""});
    // The Cyrillic folder is the only entry and the chosen file is missing, so the refusal came
    // before any file was created, not after an attempt that left an empty one.
    EXPECT_EQ(folder.Listing(), kDom);
    EXPECT_EQ(TempFolder::ReadBytes(folderPath + "/a.qvx"), "<missing>");
    EXPECT_FALSE(document.hasFileName);

    // The dialog proposes UTF-8 for such a text; taken as proposed, the note says why.
    boxes.fileChoices = {folderPath + "/a.qvx"};
    ASSERT_TRUE(commands.SaveScriptAs());
    EXPECT_EQ(commands.Comdia().encoding, "UTF-8");
    EXPECT_EQ(TempFolder::ReadBytes(folderPath + "/a.qvx"), text + "\r\n");
    EXPECT_EQ(view.statusText, kSavedAsUtf8);

    // Chosen outright, UTF-8 with its mark; then Windows-1252 for a text it can hold.
    boxes.fileChoices = {folderPath + "/b.qvx"};
    boxes.encodingChoices = {"UTF-8 with BOM"};
    ASSERT_TRUE(commands.SaveScriptAs());
    EXPECT_EQ(TempFolder::ReadBytes(folderPath + "/b.qvx"), "\xEF\xBB\xBF" + text + "\r\n");
    EXPECT_EQ(view.statusText, "");
    EXPECT_EQ(view.encodingText, "UTF-8 with BOM");
    // The text now holds just characters Windows-1252 has, so going back from UTF-8 with BOM is
    // allowed. The mark goes and é and the euro sign shrink to one byte each, E9 and 80.
    view.SetEditorText("echo.caf\xC3\xA9 \xE2\x82\xAC");
    boxes.fileChoices = {folderPath + "/c.qvx"};
    boxes.encodingChoices = {"Windows-1252"};
    ASSERT_TRUE(commands.SaveScriptAs());
    EXPECT_EQ(TempFolder::ReadBytes(folderPath + "/c.qvx"), "echo.caf\xE9 \x80\r\n");
    EXPECT_EQ(view.encodingText, "Windows-1252");
}

// The whole file is read before anything changes.
TEST_F(FileCommandsTest, OpenOfAnUnreadableFileIsReportedAndChangesNothing) {
    const std::string secret = folder.Path("secret.qvx");
    TempFolder::WriteBytes(secret, "hidden");
    ::chmod(secret.c_str(), 0600);
    // Only the permission case runs unprivileged. The other two fail for any user, so they need no
    // change of rights.
    const struct {
        std::string path;
        std::string reason;
        bool unprivileged;
    } cases[] = {
        {folder.Path("missing.qvx"), "No such file or directory", false},
        {folder.Path(""), "It is a folder, not a file", false},
        {secret, "Permission denied", true},
    };
    for (const auto& c : cases) {
        EditedDocument(folder.Path("current.qvx"), "current text");
        boxes.answers.push_back(box::kAnswerNo);
        boxes.fileChoices.push_back(c.path);
        {
            // The optional lets one block serve all three cases: it stays empty unless the case
            // asks for reduced rights, and leaving the block gives them back before the next file
            // is set up.
            std::optional<testing::UnprivilegedFileAccess> unprivileged;
            if (c.unprivileged) unprivileged.emplace();
            commands.OpenScript();
        }
        EXPECT_EQ(Lines({"msgbox 16"}),
                  std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The script " + c.path +
                                           " could not be opened.\\n" + c.reason + ".\""});
        EXPECT_EQ(view.editorText, "current text");
        EXPECT_EQ(view.caption, DocumentCaption(folder.Path("current.qvx")));
        EXPECT_EQ(document.documentPath, folder.Path("current.qvx"));
        EXPECT_FALSE(document.documentSaved);
        EXPECT_TRUE(document.hasFileName);
        // Not even the busy pointer or the caption was touched, which holds only if the read is
        // finished and checked before the window is prepared for the load.
        EXPECT_EQ(Lines({"form1"}), std::vector<std::string>{});
    }
}

// Neither a file too large to edit nor memory running out part way through a load loses the
// text in the editor or what the document was.
TEST_F(FileCommandsTest, OpenOfAFileTooLargeToEditChangesNothing) {
    const std::string huge = folder.Path("huge.qvx");
    TempFolder::WriteBytes(huge, "");
    ASSERT_EQ(::truncate(huge.c_str(), 100ll << 30), 0);  // sparse: costs no disk
    const std::string fits = folder.Path("fits.qvx");
    TempFolder::WriteBytes(fits, "echo.a\r\necho.b");
    // Two different points of failure. The huge file, 100 * 2^30 = 107374182400 bytes, is refused
    // for its size, with the expected text taken from TooLargeToEdit so the limit is not repeated
    // here. The small one, 6 + 2 + 6 = 14 bytes, is within the limit but meets a view that runs
    // out of memory.
    const struct {
        std::string path;
        bool outOfMemory;
        std::string reason;
    } cases[] = {{huge, false, TooLargeToEdit(100ull << 30, EditableSizeLimit())},
                 {fits, true, "It is too large to edit (14 bytes)"}};
    for (const auto& c : cases) {
        EditedDocument(folder.Path("current.qvx"), "current text");
        view.outOfMemory = c.outOfMemory;
        boxes.answers.push_back(box::kAnswerNo);
        boxes.fileChoices.push_back(c.path);
        commands.OpenScript();
        view.outOfMemory = false;
        EXPECT_EQ(Lines({"msgbox 16"}),
                  std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The script " + c.path +
                                           " could not be opened.\\n" + c.reason + ".\""});
        EXPECT_EQ(view.editorText, "current text");
        EXPECT_EQ(view.caption, DocumentCaption(folder.Path("current.qvx")));
        // Unlike a file that cannot be read, one that runs out of memory may already have changed
        // the window when it fails. So the end state is checked here, not the absence of "form1"
        // lines: text, caption, status, loading flag and pointer have to be back as they were.
        EXPECT_EQ(view.statusText, "*");
        EXPECT_FALSE(view.loading);
        EXPECT_FALSE(view.busy);
        EXPECT_EQ(document.documentPath, folder.Path("current.qvx"));
        EXPECT_FALSE(document.documentSaved);
        EXPECT_TRUE(document.hasFileName);
    }
}

TEST_F(FileCommandsTest, OpenWithTheDialogCancelledChangesNothing) {
    view.SetEditorText("text");
    log.Clear();
    boxes.answers.push_back(box::kAnswerNo);
    boxes.fileChoices.push_back(std::nullopt);
    commands.OpenScript();
    EXPECT_EQ(view.editorText, "text");
    EXPECT_EQ(Lines({"form1"}), std::vector<std::string>{});
}

TEST_F(FileCommandsTest, NewFromTheMenuStartsAnUntitledDocument) {
    const std::string path = folder.Path("doc.qvx");
    document = {true, true, path, {}};
    view.caption = DocumentCaption(path);
    // Although the document was set up as saved, this goes through the change rule and marks it
    // changed, which is why New needs an answer to its prompt.
    view.SetEditorText("text");
    boxes.answers.push_back(box::kAnswerNo);

    commands.NewFromMenu();
    EXPECT_EQ(view.editorText, "");
    EXPECT_EQ(view.caption, kUntitledCaption);
    EXPECT_EQ(document.documentPath, "");
    EXPECT_FALSE(document.hasFileName);
    EXPECT_EQ(commands.Comdia().fileName, "Untitled.qvx");
    // Clearing the text was a change, so the empty document still asks before it goes.
    EXPECT_FALSE(document.documentSaved);
    // Clearing the text ran the change rule, which writes "*". An empty status here means the menu
    // command resets it after the clear; in the other order the star would remain.
    EXPECT_EQ(view.statusText, "");
    log.Clear();
    boxes.answers.push_back(box::kAnswerCancel);
    EXPECT_FALSE(Ends([&] { commands.Exit(); }));
    EXPECT_EQ(Lines({"msgbox"}), (std::vector<std::string>{kPrompt, "msgbox.answer 2"}));
}

TEST_F(FileCommandsTest, NewFromTheToolbarKeepsNameCaptionAndStatus) {
    const std::string path = folder.Path("doc.qvx");
    EditedDocument(path, "text");
    // A mark that is neither of the values the commands write. If the toolbar's New reset the
    // status after clearing, it would end empty, and if the change rule had not run, it would
    // still be "~".
    view.statusText = "~";
    commands.Comdia().fileName = path;
    boxes.answers.push_back(box::kAnswerNo);

    commands.NewFromToolbar();
    EXPECT_EQ(view.editorText, "");
    // The toolbar's New drops only the flag and keeps the path, so the two can disagree:
    // hasFileName false does not mean that documentPath is empty.
    EXPECT_FALSE(document.hasFileName);
    EXPECT_EQ(document.documentPath, path);
    EXPECT_EQ(view.caption, DocumentCaption(path));
    EXPECT_EQ(commands.Comdia().fileName, path);
    EXPECT_EQ(view.statusText, "*");  // only the change rule touched it
}

TEST_F(FileCommandsTest, NewAnsweredYesSavesAndKeepsTheTextThenASecondNewClears) {
    const std::string path = folder.Path("doc.qvx");
    EditedDocument(path, "keep me");
    // For New, Yes means save and stop: the text stays in the editor. The document then counts as
    // saved, so the second New clears it without asking.
    boxes.answers.push_back(box::kAnswerYes);
    commands.NewFromMenu();
    EXPECT_EQ(view.editorText, "keep me");
    EXPECT_EQ(TempFolder::ReadBytes(path), "keep me\r\n");
    EXPECT_TRUE(document.documentSaved);

    log.Clear();
    commands.NewFromMenu();
    EXPECT_EQ(view.editorText, "");
    EXPECT_EQ(Lines({"msgbox"}), std::vector<std::string>{});
}

// The position in this list is the number used in failure labels: "2 answered 2" is Open answered
// with Cancel. A new entry in the middle shifts those numbers.
enum class Command { NewFromMenu, NewFromToolbar, Open, Exit, Close };

// The two results are independent. Yes on New saves but does not go on, No goes on without saving,
// Yes on Open, Exit or Close does both, and Cancel does neither.
struct PromptCase {
    Command command;
    int answer;
    bool saves;   // the old document was written
    bool goesOn;  // New cleared, Open loaded, Exit and Close ended the program
};

// The unsaved-changes prompt, command by command and answer by answer.
TEST_F(FileCommandsTest, PromptTable) {
    using C = Command;
    constexpr int kYes = box::kAnswerYes, kNo = box::kAnswerNo, kCancel = box::kAnswerCancel;
    const PromptCase cases[] = {
        {C::NewFromMenu, kYes, true, false},
        {C::NewFromMenu, kNo, false, true},
        {C::NewFromMenu, kCancel, false, false},
        {C::NewFromToolbar, kYes, true, false},
        {C::NewFromToolbar, kNo, false, true},
        {C::NewFromToolbar, kCancel, false, false},
        {C::Open, kYes, true, true},
        {C::Open, kNo, false, true},
        {C::Open, kCancel, false, false},
        {C::Exit, kYes, true, true},
        {C::Exit, kNo, false, true},
        {C::Exit, kCancel, false, false},
        {C::Close, kYes, true, true},
        {C::Close, kNo, false, true},
        {C::Close, kCancel, false, false},
    };
    const std::string path = folder.Path("doc.qvx");
    const std::string other = folder.Path("other.qvx");
    TempFolder::WriteBytes(other, "other\r\n");
    for (const PromptCase& c : cases) {
        const std::string label =
            std::to_string(static_cast<int>(c.command)) + " answered " + std::to_string(c.answer);
        // The file is reset for each round to bytes that differ from the editor text, so reading
        // it back tells whether this round saved.
        TempFolder::WriteBytes(path, "on disk\r\n");
        EditedDocument(path, "edited");
        boxes.answers = {c.answer};
        // Queued for each command, though only an Open that goes on takes it; whether it is still
        // there afterwards shows if Open reached its dialog. Assigning instead of appending drops
        // what an earlier round left over.
        boxes.fileChoices = {other};
        bool closes = false;
        const bool ended = Ends([&] {
            switch (c.command) {
                case C::NewFromMenu:
                    commands.NewFromMenu();
                    break;
                case C::NewFromToolbar:
                    commands.NewFromToolbar();
                    break;
                case C::Open:
                    commands.OpenScript();
                    break;
                case C::Exit:
                    commands.Exit();
                    break;
                case C::Close:
                    closes = commands.Close();
                    break;
            }
        });
        EXPECT_EQ(Lines({"msgbox "}), std::vector<std::string>{kPrompt}) << label;
        EXPECT_EQ(TempFolder::ReadBytes(path), c.saves ? "edited\r\n" : "on disk\r\n") << label;
        // Besides a save, only a completed Open leaves the document saved. New answered No clears
        // the text, which is itself a change, and Exit answered No ends without touching the flag.
        EXPECT_EQ(document.documentSaved, c.saves || (c.goesOn && c.command == C::Open)) << label;
        switch (c.command) {
            case C::NewFromMenu:
            case C::NewFromToolbar:
                EXPECT_EQ(view.editorText, c.goesOn ? "" : "edited") << label;
                break;
            case C::Open:
                EXPECT_EQ(view.editorText, c.goesOn ? "other" : "edited") << label;
                EXPECT_EQ(boxes.fileChoices.empty(), c.goesOn) << label;
                break;
            case C::Exit:
            case C::Close:
                EXPECT_EQ(ended, c.goesOn) << label;
                break;
        }
        if (c.command != C::Exit && c.command != C::Close) {
            EXPECT_FALSE(ended) << label;
        }
        EXPECT_FALSE(closes) << label;  // a Close that goes on ends the program instead
    }
}

TEST_F(FileCommandsTest, SavedDocumentIsNotPromptedFor) {
    const std::string other = folder.Path("other.qvx");
    TempFolder::WriteBytes(other, "other");
    view.SetEditorText("text");
    document.documentSaved = true;
    boxes.fileChoices.push_back(other);
    commands.OpenScript();
    EXPECT_EQ(view.editorText, "other");
    commands.NewFromToolbar();
    EXPECT_EQ(view.editorText, "");
    // The toolbar's New has just cleared the text and so marked the document changed. The flag is
    // set again by hand, and the next text is assigned directly, because SetEditorText would clear
    // the flag and bring up the prompt.
    document.documentSaved = true;
    view.editorText = "text";
    commands.NewFromMenu();
    EXPECT_EQ(view.editorText, "");
    document.documentSaved = true;
    EXPECT_TRUE(Ends([&] { commands.Exit(); }));
    EXPECT_TRUE(Ends([&] { commands.Close(); }));
    EXPECT_EQ(Lines({"msgbox"}), std::vector<std::string>{});
}

// Yes means "keep my changes": when they could not be saved, nothing that would lose them
// goes on.
TEST_F(FileCommandsTest, YesWhoseSaveFailsOrIsCancelledKeepsTheChanges) {
    const std::string unwritable = folder.Path("missing/doc.qvx");
    // New is left out because a Yes never makes it go on, even when the save succeeds, so a failed
    // save could not be told apart by the text staying.
    for (const Command command : {Command::Open, Command::Exit, Command::Close}) {
        for (const bool cancelled : {true, false}) {
            if (cancelled) {
                view.SetEditorText("untitled edit " + std::to_string(static_cast<int>(command)));
                document = {false, false, "", {}};
                // The first entry cancels the save's dialog; the second would be taken by Open's
                // own dialog and has to remain. In the failing case the document is named, so the
                // save asks nothing and one entry is enough. Both ways exactly one is left.
                boxes.fileChoices = {std::nullopt, folder.Path("other.qvx")};
            } else {
                EditedDocument(unwritable, "edited");
                boxes.fileChoices = {folder.Path("other.qvx")};
            }
            const std::string text = view.editorText;
            boxes.answers = {box::kAnswerYes};
            // Starts true so that the false expected below must come from Close returning it, and
            // not from the initial value.
            bool closes = true;
            const bool ended = Ends([&] {
                if (command == Command::Open) commands.OpenScript();
                if (command == Command::Exit) commands.Exit();
                if (command == Command::Close) closes = commands.Close();
            });
            EXPECT_FALSE(ended);
            EXPECT_EQ(view.editorText, text);
            EXPECT_FALSE(document.documentSaved);
            if (command == Command::Close) {
                EXPECT_FALSE(closes);
            }
            // Open did not go on to its own dialog.
            EXPECT_EQ(boxes.fileChoices.size(), 1u);
            boxes.fileChoices.clear();
        }
    }
}

// Toolbar Save and menu Save alike.
TEST_F(FileCommandsTest, SaveWritesAProtectedDocumentThroughTheProtectedSave) {
    std::vector<std::string> protectedSaves;
    // Records the path and how it was called: "again" when saving under the document's own name,
    // "as" when Save As chose the name. It returns true for a successful save but writes nothing,
    // so the folder must stay empty.
    commands.SetProtectedSave([&](const std::string& path, bool reuse) {
        protectedSaves.push_back(path + (reuse ? " again" : " as"));
        return true;
    });
    for (const bool toolbar : {true, false}) {
        protectedSaves.clear();
        for (const std::string name : {"doc.qcp", "doc.qCP", "doc.QCP", "docqcp"}) {
            EditedDocument(folder.Path(name), "secret");
            // An untitled document would normally ask for a name. Clearing the flag shows that the
            // ending of the path alone decides, in any mix of case and, as "docqcp" shows, without
            // a dot.
            document.hasFileName = false;
            // The cast gives both branches the type void, which the conditional operator needs
            // here: SaveScript returns bool and ToolbarSave returns nothing.
            toolbar ? commands.ToolbarSave() : (void)commands.SaveScript();
        }
        EXPECT_EQ(protectedSaves,
                  (std::vector<std::string>{
                      folder.Path("doc.qcp") + " again", folder.Path("doc.qCP") + " again",
                      folder.Path("doc.QCP") + " again", folder.Path("docqcp") + " again"}));
    }
    protectedSaves.clear();
    EXPECT_EQ(folder.Listing(), "");  // nothing written as a plain script

    // Save As onto a protected name, chosen in the plain script's dialog, saves it protected.
    for (const std::string name : {"other.qCP", "OTHER.QCP"}) {
        EditedDocument(folder.Path("plain.qvx"), "secret");
        boxes.fileChoices.push_back(folder.Path(name));
        EXPECT_TRUE(commands.SaveScriptAs());
    }
    EXPECT_EQ(protectedSaves, (std::vector<std::string>{folder.Path("other.qCP") + " as",
                                                        folder.Path("OTHER.QCP") + " as"}));
    EXPECT_EQ(folder.Listing(), "");
    protectedSaves.clear();

    const std::string plain = folder.Path("doc.qvx");
    EditedDocument(plain, "plain");
    commands.ToolbarSave();
    EXPECT_EQ(TempFolder::ReadBytes(plain), "plain\r\n");
    EXPECT_TRUE(protectedSaves.empty());

    // Too short to end in QCP: an untitled document asks for a name.
    EditedDocument("cp", "x");
    document.hasFileName = false;
    boxes.fileChoices.push_back(std::nullopt);
    commands.ToolbarSave();
    EXPECT_EQ(Lines({"dialog"}).size(), 1u);
}

// With no protected save installed, nothing is written under a protected name: read back, the
// plain text would only be reported as a corrupted protected file. Other names save as ever.
TEST_F(FileCommandsTest, WithoutAProtectedSaveNoPlainScriptGoesUnderAProtectedName) {
    for (const std::string name : {"notes.qcp", "notes.QCP"}) {
        const std::string path = folder.Path(name);
        EditedDocument(path, "echo.edited");
        log.Clear();
        commands.ToolbarSave();
        EXPECT_FALSE(commands.SaveScript());
        boxes.fileChoices.push_back(path);
        EXPECT_FALSE(commands.SaveScriptAs());
        // One box for each of the three attempts: toolbar Save, menu Save and Save As. None of
        // them fails silently.
        EXPECT_EQ(Lines({"msgbox"}).size(), 3u) << name;
        EXPECT_FALSE(document.documentSaved) << name;
    }
    EXPECT_EQ(folder.Listing(), "");
    // Without the dot the name is not refused and is written as a plain script, although the same
    // kind of ending goes to the protected save when one is installed.
    const std::string path = folder.Path("notesqcp");
    EditedDocument(path, "echo.edited");
    commands.ToolbarSave();
    EXPECT_EQ(TempFolder::ReadBytes(path), "echo.edited\r\n");
    EXPECT_TRUE(document.documentSaved);
}

// A full device or disk: Save and Exit answered Yes both say why, keep the text and the old file,
// and Exit does not end the program.
TEST_F(FileCommandsTest, SavesOntoAFullDeviceOrDiskAreReportedAndLoseNothing) {
    const std::string device = folder.FullDevice();
    const std::string small = folder.Path("small");
    testing::SmallFileSystem disk(small, 64 * 1024);
    const std::string onDisk = small + "/script.qvx";
    const std::string old = "ECHO.old\r\n";
    TempFolder::WriteBytes(onDisk, old);
    std::optional<testing::FileSizeLimit> limit;
    // Where mounting is not possible, a file size limit of the same 64 KiB takes the disk's place.
    // The text of 256 KiB = 262144 bytes exceeds either, but the system gives another reason,
    // "File too large", so the expected message depends on which was used.
    if (!disk.mounted()) limit.emplace(64 * 1024);  // no mounting here: a file size limit
    const std::string diskReason = disk.mounted() ? "No space left on device" : "File too large";
    const std::string text(256 * 1024, 'x');

    const struct {
        std::string path;
        std::string reason;
        bool exits;
    } cases[] = {
        {device, "No space left on device", false},
        {device, "No space left on device", true},
        {onDisk, diskReason, false},
        {onDisk, diskReason, true},
    };
    for (const auto& c : cases) {
        EditedDocument(c.path, text);
        if (c.exits) {
            boxes.answers = {box::kAnswerYes};
            EXPECT_FALSE(Ends([&] { commands.Exit(); })) << c.path;
        } else {
            EXPECT_FALSE(commands.SaveScript()) << c.path;
        }
        EXPECT_EQ(
            Lines({"msgbox 16"}),
            std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The script could not be saved "
                                     "as " +
                                     c.path + ".\\n" + c.reason + ".\""});
        EXPECT_EQ(view.editorText, text);
        EXPECT_FALSE(document.documentSaved);
        EXPECT_EQ(view.statusText, "*");
    }
    limit.reset();
    // Checked after the failed saves onto this path, by Save and by Exit: the short old script is
    // still whole, neither truncated nor partly overwritten.
    EXPECT_EQ(TempFolder::ReadBytes(onDisk), old);
}

// Save and Save As over a file that has to be written in place, on a full disk: the save fails
// and says so, and the old file is there again as it was.
TEST_F(FileCommandsTest, AFailedSaveInPlaceOnAFullDiskPutsTheOldFileBack) {
    const testing::CacheFolder cache(folder);
    const std::string old(161723, 'o');
    // The new text, 224 * 1024 = 229376 bytes, is longer than the 161723 bytes it replaces, so
    // writing it in place needs more room than the old file already holds.
    const std::string text = std::string(224 * 1024, 'n');
    for (const bool saveAs : {false, true}) {
        // A plain script: a protected name is for protected files only.
        const testing::LockedFileOnFullDisk disk(folder, old, "old.qvx");
        if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
        // For Save As the document lives under another name and the locked file is reached through
        // the dialog; for Save it is the document itself. Both have to end with the same message
        // and the same restored file.
        EditedDocument(saveAs ? folder.Path("elsewhere.qvx") : disk.path(), text);
        if (saveAs) boxes.fileChoices.push_back(disk.path());
        {
            testing::UnprivilegedFileAccess unprivileged;
            EXPECT_FALSE(saveAs ? commands.SaveScriptAs() : commands.SaveScript());
        }
        EXPECT_EQ(Lines({"msgbox"}),
                  std::vector<std::string>{"msgbox 16 \"Tavrin 98\" \"The script could not be "
                                           "saved as " +
                                           disk.path() +
                                           ".\\nNo space left on device; its old contents were "
                                           "put back.\""});
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long strings; the
        // streamed flag tells which of the two commands failed.
        EXPECT_TRUE(TempFolder::ReadBytes(disk.path()) == old) << saveAs;
        EXPECT_FALSE(document.documentSaved);
        // Nothing may stay behind in the cache once the old contents are back in place.
        EXPECT_EQ(cache.KeptCopies(), "");
    }
}

// A long load arrives in pieces with events processed in between, during which the window is
// told that a text loads (its text box takes no typing, its document commands are out of use).
TEST_F(FileCommandsTest, LongLoadKeepsTheWindowResponsive) {
    std::string contents;
    for (int i = 0; i < 50; ++i) contents += "echo.line " + std::to_string(i) + "\r\n";
    const std::string path = folder.Path("long.qvx");
    TempFolder::WriteBytes(path, contents);
    // Pieces of about 64 bytes with no minimum time between turns, so events get a turn between
    // pieces. The script is 10 * 13 + 40 * 14 = 690 bytes, enough for some ten pieces, well above
    // the five turns asked for below.
    commands.SetLoadPacing({64, {}});
    view.logTextChanges = false;

    std::vector<std::size_t> sizes;
    // Called whenever the load lets events be processed. It notes how much text is in by then and
    // checks that the window is marked loading and busy at each of those moments, not just at the
    // start.
    view.pendingEvents = [&] {
        sizes.push_back(view.editorText.size());
        EXPECT_TRUE(view.loading);
        EXPECT_TRUE(view.busy);
    };
    boxes.fileChoices.push_back(path);
    commands.OpenScript();

    ASSERT_GE(sizes.size(), 5u);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    // The cleared text box has its turn before the first piece goes in.
    EXPECT_EQ(sizes.front(), 0u);
    EXPECT_LT(sizes[1], 100u);
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        // At each later turn the text stops right before a CR LF of the file: the piece ends with
        // a complete line and its line end comes in with the next piece. This also holds for the
        // last piece, as the file's final CR LF is not shown.
        EXPECT_EQ(contents.substr(sizes[i], 2), "\r\n") << "a piece ended inside a line";
    }
    EXPECT_EQ(view.editorText + "\r\n", contents);
    EXPECT_FALSE(view.loading);
    EXPECT_TRUE(document.documentSaved);
    EXPECT_EQ(Lines({"msgbox", "dialog", "system"}).size(), 1u);  // the one Open dialog

    // Turns are paced by time: within the time between two, the pieces go in one after another.
    commands.SetLoadPacing({64, std::chrono::hours(1)});
    sizes.clear();
    boxes.fileChoices.push_back(path);
    commands.OpenScript();
    EXPECT_EQ(sizes, std::vector<std::size_t>{0}) << "only the turn before the first piece";
    EXPECT_EQ(view.editorText + "\r\n", contents);
}

}  // namespace
}  // namespace corvelle
