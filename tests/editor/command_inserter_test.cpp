/*
 * Checks how the command inserter turns a menu key into typed text, and how it reopens the
 * matching question on an existing script line. A test first queues the user's answer in the
 * fakes, then calls InsertCommand or EditCommand, which runs through its question before it
 * returns. Whatever the source of an argument, it passes through one shared string, pickerResult.
 * Insertions end up as key strokes in target.typed, where ~ is a line break and {END} the End key,
 * while edits replace target.line. The shared log records the questions asked and their order.
 */
#include "editor/command_inserter.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_pickers.h"
#include "tests/support/fake_platform.h"

namespace corvelle::testing {
namespace {

// What the user answers to the one question of an insertion.
struct Answer {
    // The two cancel kinds are separate because an insertion treats them differently: a cancelled
    // input box still types the bare command, a cancelled file dialog types only the End key. A
    // cancelled picker needs no kind of its own, being a kPick with the value "-1".
    enum Kind { kNothing, kInput, kInputCancel, kFile, kFileCancel, kPick } kind = kNothing;
    std::string value;
    // Used with kPick alone. The track picker is not shown for 0 tracks, so a cdtrack case has to
    // give a count or its queued pick stays unused.
    int tracks = 0;  // discs the CD track picker sees
};
Answer Input(std::string text) {
    return {Answer::kInput, std::move(text)};
}
Answer File(std::string path) {
    return {Answer::kFile, std::move(path)};
}
Answer InputCancelled() {
    return {Answer::kInputCancel, {}};
}
Answer FileCancelled() {
    return {Answer::kFileCancel, {}};
}
Answer Pick(std::string value, int tracks = 0) {
    return {Answer::kPick, std::move(value), tracks};
}

// GoogleTest builds a fresh fixture for each test, but the cases looped over inside one test share
// it. That is why the loops clear the log or the typed keys between cases and check that no answer
// is left over for the next one.
class CommandInserterTest : public ::testing::Test {
protected:
    // Must run before the command starts, since the command does not return until its question is
    // answered.
    void Give(const Answer& answer) {
        switch (answer.kind) {
            case Answer::kNothing:
                break;
            case Answer::kInput:
                // The flag tells OK from Cancel, so an empty text can still be an answer:
                // Input("") on "y.question.Ready?" empties the argument, while a cancelled box
                // leaves an edited line as it was.
                fake.boxes.inputs.push_back({true, answer.value});
                break;
            case Answer::kInputCancel:
                fake.boxes.inputs.push_back({});
                break;
            case Answer::kFile:
                fake.boxes.fileChoices.push_back(answer.value);
                break;
            case Answer::kFileCancel:
                fake.boxes.fileChoices.push_back(std::nullopt);
                break;
            case Answer::kPick:
                fake.device.tracks = answer.tracks;
                // Queues an event rather than setting the result now. It runs while the command
                // waits for the picker, after events queued earlier.
                pickers.Answer(fake.system, answer.value);
                break;
        }
    }
    void Insert(const std::string& key, const Answer& answer) {
        Give(answer);
        inserter.insertKey = key;
        inserter.InsertCommand();
    }
    // The command takes its key and argument from the line in the target; insertKey plays no part
    // here.
    void Edit(const std::string& line, const Answer& answer) {
        target.line = line;
        Give(answer);
        inserter.EditCommand();
    }
    // The questions asked: boxes, dialogs, pickers and the main window's state.
    std::vector<std::string> Asked() const {
        // For the track picker only its position and its showing count as questions. Its load and
        // its maximum are left out, so the tables need not list them.
        return fake.log.Filter(
            {"inputbox", "dialog.", "selector.", "seltrack.position", "seltrack.show", "form1."});
    }
    // A leftover answer means that an expected question was never asked.
    void ExpectAllAnswersUsed() const {
        EXPECT_TRUE(fake.boxes.inputs.empty());
        EXPECT_TRUE(fake.boxes.fileChoices.empty());
        EXPECT_TRUE(fake.system.events.empty());
    }

    FakePlatform fake;
    // Declared before the pickers and the inserter because members are built in declaration order
    // and both are handed this string. They have to share the same one: a picker leaves its answer
    // here and the inserter reads it.
    std::string pickerResult;
    FakePickers pickers{fake.log, pickerResult};
    FakeInsertTarget target{fake.log};
    CommandInserter inserter{fake.ctx, fake.boxes, pickers, target, pickerResult};
};

// One Events item with the answer it is given. The asked list is compared whole, so an extra
// question fails the case as much as a missing one.
struct InsertCase {
    const char* menuName;
    const char* key;
    Answer answer;
    std::vector<std::string> asked;
    const char* typed;
};

// The rows stand in menu order, because the test pairs them with InsertEntries() by index. Three
// rows end without a line break: "y.", "n." and ";" leave the caret on their line, so that the
// rest can be typed behind them. Of the three colour commands only "fcolour." disables the main
// window around its picker.
const std::vector<InsertCase>& InsertCases() {
    static const std::vector<InsertCase> cases = {
        {"mnu2", "beep.", {}, {}, "beep.~{END}"},
        {"mnucdtrack", "cdtrack.", Pick("3", 5), {"seltrack.show"}, "cdtrack.3~{END}"},
        {"mnuplaywave",
         "playwave.",
         File("/media/ding.wav"),
         {R"(dialog.open "Select sound file to load..." ext "*.wav" filter "Wave Sound File (*.wav)|*.wav|" index 1 name "")"},
         "playwave./media/ding.wav~{END}"},
        {"mnuplaymidi",
         "playmidi.",
         File("/media/tune.mid"),
         {R"(dialog.open "Select MIDI file to load..." ext "*.mid" filter "MIDI File (*.mid)|*.mid|" index 1 name "")"},
         "playmidi./media/tune.mid~{END}"},
        {"mnuspl", "stopplay.", {}, {}, "stopplay.~{END}"},
        {"mnu20",
         "pbcolour.",
         Pick("255.000.128"),
         {R"(selector.show "Colour Selector" Frame1)"},
         "pbcolour.255.000.128~{END}"},
        {"mnu13",
         "picture.",
         File("/photos/beach.jpg"),
         {R"(dialog.open "Select image to load..." ext "*.jpg" filter "Bitmap Image (*.bmp)|*.bmp|JPEG Image (*.jpg)|*.jpg|GIF CompuServe Image (*.gif)|*.gif|" index 2 name "" more pictures)"},
         "picture./photos/beach.jpg~{END}"},
        {"mnusifn", "showifn.", {}, {}, "showifn.~{END}"},
        {"mnuhifn", "hideifn.", {}, {}, "hideifn.~{END}"},
        {"mnu5",
         "title.",
         Input("Tour"),
         {R"(inputbox "Tavrin 98" "Enter caption for window..." "")"},
         "title.Tour~{END}"},
        {"mnu7",
         "status.",
         Input("Loading"),
         {R"(inputbox "Tavrin 98" "Enter caption for status..." "")"},
         "status.Loading~{END}"},
        {"mnu19", "show.", {}, {}, "show.~{END}"},
        {"mnu18", "hide.", {}, {}, "hide.~{END}"},
        {"mnu9",
         "fcolour.",
         Pick("005.042.255"),
         {"form1.disabled", R"(selector.show "Colour Selector" Frame1)", "form1.enabled"},
         "fcolour.005.042.255~{END}"},
        {"mnu10",
         "bcolour.",
         Pick("000.000.000"),
         {R"(selector.show "Colour Selector" Frame1)"},
         "bcolour.000.000.000~{END}"},
        {"mnu12",
         "font.",
         Pick("DejaVu Sans"),
         {R"(selector.show "Select font type..." Frame4)"},
         "font.DejaVu Sans~{END}"},
        {"mnu11",
         "size.",
         Pick("6"),
         {R"(selector.show "Select font size..." Frame3)"},
         "size.6~{END}"},
        {"mnu1",
         "echo.",
         Input("Hello"),
         {R"(inputbox "Tavrin 98" "Enter message to display in list..." "")"},
         "echo.Hello~{END}"},
        {"mnu6", "cls.", {}, {}, "cls.~{END}"},
        {"mnu4",
         "timer.",
         Pick("0"),
         {R"(selector.show "Select timer length..." Frame2)"},
         "timer.0~{END}"},
        {"mnu8", "pause.", {}, {}, "pause.~{END}"},
        {"mnuweos", "waiteos.", {}, {}, "waiteos.~{END}"},
        {"mnu15",
         "question.",
         Input("Ready?"),
         {R"(inputbox "Tavrin 98" "Please enter question..." "")"},
         "question.Ready?~{END}"},
        {"mnu16", "y.", {}, {}, "y.{END}"},
        {"mnu17", "n.", {}, {}, "n.{END}"},
        {"mnu3",
         "run.",
         File("/usr/bin/app.exe"),
         {R"(dialog.open "Select file to run..." ext "*.exe" filter "Executable (*.exe)|*.exe|" index 1 name "" more programs)"},
         "run./usr/bin/app.exe~{END}"},
        {"mnucopyfile", "copy.", {}, {}, "copy.<source file>,<destination file>~{END}"},
        {"mnurem", ";", {}, {}, ";{END}"},
        {"mnu14", "exit.", {}, {}, "exit.~{END}"},
    };
    return cases;
}

TEST_F(CommandInserterTest, EveryEventsItemTypesItsCommand) {
    const auto entries = InsertEntries();
    ASSERT_EQ(entries.size(), InsertCases().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const InsertCase& c = InsertCases()[i];
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(entries[i].menuName, c.menuName) << "menu order";
        EXPECT_STREQ(entries[i].key, c.key);
        fake.log.Clear();
        // Emptied so that the comparison below sees this item's keys alone.
        target.typed.clear();
        Insert(c.key, c.answer);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(target.typed, c.typed);
        // Matters most for "fcolour.", which disables the window while its picker is open and has
        // to enable it again.
        EXPECT_TRUE(target.windowEnabled);
        ExpectAllAnswersUsed();
    }
}

TEST_F(CommandInserterTest, TheArgumentOfAnInputBoxOrFileDialogIsThePickerResult) {
    Insert("echo.", Input("Hello"));
    EXPECT_EQ(pickerResult, "Hello");
    Insert("playwave.", File("/media/ding.wav"));
    EXPECT_EQ(pickerResult, "/media/ding.wav");
}

// Keys are matched with their case: "ECHO." belongs to no item although "echo." does. EditCommand
// is more lenient and accepts "TIMER.7".
TEST_F(CommandInserterTest, CancelledQuestions) {
    struct Case {
        const char* key;
        Answer answer;
        const char* typed;
    };
    const Case cases[] = {
        // An input box cancelled still gives the bare command and its line break.
        {"echo.", InputCancelled(), "echo.~{END}"},
        {"title.", InputCancelled(), "title.~{END}"},
        // A file dialog or selector cancelled types nothing, but the End key still comes.
        {"run.", FileCancelled(), "{END}"},
        {"picture.", FileCancelled(), "{END}"},
        {"fcolour.", Pick("-1"), "{END}"},
        {"timer.", Pick("-1"), "{END}"},
        {"font.", Pick("-1"), "{END}"},
        // The track picker cancelled leaves the editor untouched.
        {"cdtrack.", Pick("-1", 3), ""},
        // A key of no item: an empty command text.
        {"ECHO.", {}, "{END}"},
        {"", {}, "{END}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        target.typed.clear();
        Insert(c.key, c.answer);
        EXPECT_EQ(target.typed, c.typed);
        // Holds after a cancelled "fcolour." too: the window is enabled again whether or not a
        // colour was picked.
        EXPECT_TRUE(target.windowEnabled);
        ExpectAllAnswersUsed();
    }
}

// A picked file whose name holds a line break cannot be named in a line: it is refused, naming
// the file, and nothing is typed. A name beyond Windows-1252 is typed as it is.
TEST_F(CommandInserterTest, APickedNameWithALineBreakIsRefused) {
    // Either break character alone is enough for a refusal. Both names give the same message,
    // because the break is shown as a space: "new\nline.png" and "new\rline.png" both read "new
    // line.png".
    for (const char* name : {"/pics/new\nline.png", "/pics/new\rline.png"}) {
        SCOPED_TRACE(name);
        target.typed.clear();
        fake.log.Clear();
        Insert("picture.", File(name));
        EXPECT_EQ(target.typed, "{END}");
        EXPECT_EQ(
            fake.log.Filter({"msgbox"}),
            std::vector<std::string>{
                "msgbox 48 \"Tavrin 98\" \"The file \\\"/pics/new line.png\\\" cannot be named "
                "in a script: its name holds a line break, which would split the line.\""});
        ExpectAllAnswersUsed();
    }
    // An answer beyond Windows-1252 is typed whole, never as substitutes.
    target.typed.clear();
    // The bytes are UTF-8. A hex escape runs on as long as hex digits follow, so these literals
    // work only because the next character, such as the m after \xA9, is not one.
    Insert("title.", Input("\xCE\xA9mega\xE2\x86\x92x \xC3\xA9"));
    EXPECT_EQ(target.typed, "title.\xCE\xA9mega\xE2\x86\x92x \xC3\xA9~{END}");
    target.typed.clear();
    Insert("playwave.", File("/\xD0\x94\xD0\xBE\xD0\xBC/\xE9\x9F\xB3\xE6\xA5\xBD.wav"));
    EXPECT_EQ(target.typed,
              "playwave./\xD0\x94\xD0\xBE\xD0\xBC/\xE9\x9F\xB3\xE6\xA5\xBD.wav~{END}");
}

// Since a bare ~ means a line break, a tilde in an argument is typed as {~}: "a~b~" becomes
// "a{~}b{~}", and the one ~ after it closes the line. The characters + ^ % { } ( ) [ ] go through
// unchanged.
TEST_F(CommandInserterTest, ArgumentsArriveLiterallyWithOnlyTheClosingLineBreak) {
    Insert("run.", File("/home/ann/PROGRA~1/show+it^%{x}(1)[2].exe"));
    EXPECT_EQ(target.typed, "run./home/ann/PROGRA{~}1/show+it^%{x}(1)[2].exe~{END}");
    target.typed.clear();
    Insert("echo.", Input("a~b~"));
    EXPECT_EQ(target.typed, "echo.a{~}b{~}~{END}");
}

// The whole log is compared, so one added, dropped or moved call fails the test. The device is
// stopped and closed before its type is set and it is opened again, and the picker gets its range
// only once the tracks have been counted. The range counts from 0, so one track gives a maximum of
// 0.
TEST_F(CommandInserterTest, TheTrackPickerIsPreparedOnTheCdDevice) {
    pickers.Answer(fake.system, "1");
    fake.device.tracks = 1;
    inserter.insertKey = "cdtrack.";
    inserter.InsertCommand();
    EXPECT_EQ(fake.log.Lines(), (std::vector<std::string>{
                                    "mci.command stop",
                                    "mci.command close",
                                    R"(mci.devicetype "CDAudio")",
                                    R"(mci.filename "")",
                                    "mci.command open",
                                    "seltrack.load",
                                    "mci.tracks 1",
                                    "seltrack.max 0",
                                    "seltrack.show",
                                    "event picker 1",
                                    R"(text1.type "cdtrack.1~{END}")",
                                }));
    // The device stays open for the CD.
    EXPECT_EQ(fake.log.Filter({"mci.command"}).back(), "mci.command open");
}

// No picker answer is queued: with no tracks the command has to return without showing the picker
// or waiting for it.
TEST_F(CommandInserterTest, NoDiscInsertsNothingAndShowsNothing) {
    fake.device.tracks = 0;
    inserter.insertKey = "cdtrack.";
    inserter.InsertCommand();
    EXPECT_EQ(fake.log.Filter({"seltrack", "text1", "msgbox"}),
              std::vector<std::string>{"seltrack.load"});
    EXPECT_EQ(pickerResult, kPickerCancelled) << "the first load sets it";
}

// The menu event is queued before the picker's answer, so it runs while the first insertion is
// still waiting. It overwrites insertKey, yet "bcolour." is what gets typed: the running insertion
// does not depend on that field any more. The second call asks nothing and types nothing.
TEST_F(CommandInserterTest, AnInsertionWaitsInTheEventLoopAndRefusesASecondOne) {
    // Another Events item chosen while the colour picker is open.
    fake.system.events.emplace_back("menu echo.", [this] {
        inserter.insertKey = "echo.";
        inserter.InsertCommand();
    });
    pickers.Answer(fake.system, "001.002.003");
    inserter.insertKey = "bcolour.";
    inserter.InsertCommand();
    // Once the first insertion is done, the inserter is free again.
    EXPECT_FALSE(inserter.Busy());
    EXPECT_EQ(fake.log.Filter({"event", "inputbox", "text1"}),
              (std::vector<std::string>{"event menu echo.", "event picker 001.002.003",
                                        R"(text1.type "bcolour.001.002.003~{END}")"}));
}

// Uses real event passes instead of the queued ones, so a timer has to play the user. It leaves
// the answer and hides the selector in one callback, and the wait cannot see one without the
// other.
TEST_F(CommandInserterTest, APickerWaitBlocksInTheEventLoopInsteadOfSpinning) {
    fake.system.realEvents = true;
    QTimer::singleShot(300, [this] {
        pickerResult = "4";
        pickers.selectorVisible = false;
    });
    inserter.insertKey = "timer.";
    inserter.InsertCommand();
    EXPECT_EQ(target.typed, "timer.4~{END}");
    // A spinning wait makes millions of passes in that time; a blocking one a handful.
    EXPECT_LT(fake.system.realPasses, 100);
}

// The asked list holds just the first questions, and may be empty where they are not the point of
// the case. The result is the whole line after the edit.
struct EditCase {
    const char* line;
    Answer answer;
    std::vector<std::string> asked;
    const char* result;
};

// An edit replaces the argument alone: a branch prefix and the case of the command word survive,
// as in "Y.fcolour." and "BCOLOUR.". Arguments out of range still open the picker, at the nearest
// value it offers: "timer.25" at 10, "size.2" at 6, "size.72pt" at 24. Fractions differ by
// command, "timer.7.9" giving 7 but "size.12.6" giving 13. Track positions count from 0, so
// "cdtrack.3" opens at 2, and "cdtrack.99" on a disc of 5 tracks at 4.
TEST_F(CommandInserterTest, EditCommandOpensThePickerAtTheLinesArgument) {
    // Lets a relative argument be resolved: "photos/beach.jpg" opens the dialog at
    // "/shows/photos/beach.jpg". A file picked outside this folder, such as "/media/dong.wav",
    // keeps its absolute name.
    fake.mainWindow.documentFolder = "/shows";
    const EditCase cases[] = {
        {"Y.fcolour.005.042.255",
         Pick("010.020.030"),
         {"selector.colour 5 42 255", "form1.disabled", R"(selector.show "Colour Selector" Frame1)",
          "form1.enabled"},
         "Y.fcolour.010.020.030"},
        {"BCOLOUR.255.255.255",
         Pick("000.000.000"),
         {"selector.colour 255 255 255", R"(selector.show "Colour Selector" Frame1)"},
         "BCOLOUR.000.000.000"},
        // Read as the colour commands read it: fixed fields, above 255 held at 255, a
        // refused colour (a negative field) at black.
        {"pbcolour.001.042.999",
         Pick("001.002.003"),
         {"selector.colour 1 42 255"},
         "pbcolour.001.002.003"},
        {"pbcolour.-01.000.000", Pick("-1"), {"selector.colour 0 0 0"}, "pbcolour.-01.000.000"},
        {"TIMER.7", Pick("3"), {"selector.timer 7"}, "TIMER.3"},
        {"timer.7.9", Pick("3"), {"selector.timer 7"}, "timer.3"},
        {"timer.25", Pick("3"), {"selector.timer 10"}, "timer.3"},
        {"timer.soon", Pick("3"), {"selector.timer 0"}, "timer.3"},
        {"size.12.6", Pick("20"), {"selector.size 13"}, "size.20"},
        {"size.2", Pick("20"), {"selector.size 6"}, "size.20"},
        {"size.72pt", Pick("20"), {"selector.size 24"}, "size.20"},
        {"n.Font.DejaVu Sans",
         Pick("Liberation Mono"),
         {R"(selector.font "DejaVu Sans")"},
         "n.Font.Liberation Mono"},
        {"echo.Hello",
         Input("Bye"),
         {R"(inputbox "Tavrin 98" "Enter message to display in list..." "Hello")"},
         "echo.Bye"},
        {"y.question.Ready?",
         Input(""),
         {R"(inputbox "Tavrin 98" "Please enter question..." "Ready?")"},
         "y.question."},
        {"Picture.photos/beach.jpg",
         File("/shows/photos/sea.jpg"),
         {R"(dialog.open "Select image to load..." ext "*.jpg" filter "Bitmap Image (*.bmp)|*.bmp|JPEG Image (*.jpg)|*.jpg|GIF CompuServe Image (*.gif)|*.gif|" index 2 name "/shows/photos/beach.jpg" more pictures)"},
         "Picture.photos/sea.jpg"},  // in the script's folder: written relative to it
        {"playwave./media/ding.wav", File("/media/dong.wav"), {}, "playwave./media/dong.wav"},
        {"cdtrack.3", Pick("5", 5), {"seltrack.position 2", "seltrack.show"}, "cdtrack.5"},
        {"cdtrack.99", Pick("5", 5), {"seltrack.position 4", "seltrack.show"}, "cdtrack.5"},
        {"cdtrack.", Pick("5", 5), {"seltrack.position 0", "seltrack.show"}, "cdtrack.5"},
        // Cancel changes nothing, for every kind of question.
        {"echo.Hello", InputCancelled(), {}, "echo.Hello"},
        {"run./bin/app", FileCancelled(), {}, "run./bin/app"},
        {"size.12", Pick("-1"), {"selector.size 12"}, "size.12"},
        {"cdtrack.2", Pick("-1", 4), {"seltrack.position 1", "seltrack.show"}, "cdtrack.2"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.line);
        fake.log.Clear();
        Edit(c.line, c.answer);
        const std::vector<std::string> asked = Asked();
        // The listed questions come first, in order; the rest is what every such edit asks.
        ASSERT_GE(asked.size(), c.asked.size());
        // The size check before this keeps begin() + size() inside the list; a shorter list ends
        // the test there.
        EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + c.asked.size()), c.asked);
        EXPECT_EQ(target.line, c.result);
        EXPECT_TRUE(target.typed.empty()) << "an edit types nothing";
        // Neither a finished nor a cancelled edit leaves a message. Messages are for edits that
        // could not be done.
        EXPECT_TRUE(fake.log.Filter({"form1.message"}).empty());
        ExpectAllAnswersUsed();
    }
}

// The typing event is queued first, so the line changes while the picker is open. The pick was
// made for "timer.7", and writing it would overwrite what was typed since, so the edit is dropped
// with a message.
TEST_F(CommandInserterTest, EditCommandWritesNothingWhenTheLineChangedMeanwhile) {
    target.line = "timer.7";
    fake.system.events.emplace_back("typing", [this] { target.line = "timer.75"; });
    pickers.Answer(fake.system, "3");
    inserter.EditCommand();
    EXPECT_EQ(target.line, "timer.75");
    EXPECT_EQ(fake.log.Filter({"text1", "form1.message"}),
              (std::vector<std::string>{
                  "text1.replace refused: the line changed",
                  R"(form1.message "Edit Command: the line changed meanwhile; not written.")"}));
}

// Covers the ways a line can have nothing to edit: no text, a command without an argument, also
// behind a branch prefix, a comment, no command at all, an unknown prefix, and commands such as
// "copy." whose argument has no picker or box.
TEST_F(CommandInserterTest, EditCommandOnALineWithoutSuchAnArgumentOnlySaysSo) {
    for (const char* line : {"", "beep.", "CLS.", "y.pause.", ";echo.commented", "hello",
                             "copy.a,b", "del.*.tmp", "x.echo.hi", "waiteos."}) {
        SCOPED_TRACE(line);
        fake.log.Clear();
        target.line = line;
        inserter.EditCommand();
        // The message is the only entry in the whole log, so no question was opened and no device
        // was touched on the way.
        EXPECT_EQ(fake.log.Lines(),
                  std::vector<std::string>{
                      R"(form1.message "Edit Command: nothing to pick or type on this line.")"});
        EXPECT_EQ(target.line, line);
    }
}

}  // namespace
}  // namespace corvelle::testing
