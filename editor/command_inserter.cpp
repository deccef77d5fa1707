/*
 * Turns a table row into command text for the editor, or runs the same row's question again for
 * the command already on the caret's line. Both entry points look the row up by its key and pass
 * it to ObtainArgument, which branches on where the argument comes from and returns an outcome
 * with a text. The outcome decides whether the editor is written to. The selector and track
 * pickers deliver their answer through the shared string pickerResult_, read after they close.
 * Waiting for them processes events, so other code can run in the middle of a call; busy_ turns
 * away a second insertion or edit meanwhile.
 */
#include "editor/command_inserter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "editor/dropped_file.h"
#include "editor/insert_target.h"
#include "engine/argument_readers.h"
#include "engine/command_table.h"
#include "engine/completion_offers.h"
#include "engine/line_parser.h"
#include "engine/paths.h"
#include "engine/scoped_flag.h"
#include "engine/wait_commands.h"

namespace corvelle {

namespace {

// Programs here seldom end in .exe, and pictures come in more formats than three: the dialogs
// offer those too, after their own entries.
constexpr FileDialogSettings kRunDialog{"Select file to run...", "*.exe",
                                        "Executable (*.exe)|*.exe|", 1, MoreFileTypes::kPrograms};
// The filter index counts from 1: here 2 selects the JPEG pair, which agrees with the default
// extension *.jpg.
constexpr FileDialogSettings kPictureDialog{
    "Select image to load...", "*.jpg",
    "Bitmap Image (*.bmp)|*.bmp|JPEG Image (*.jpg)|*.jpg|GIF CompuServe Image (*.gif)|*.gif|", 2,
    MoreFileTypes::kPictures};
constexpr FileDialogSettings kWaveDialog{"Select sound file to load...", "*.wav",
                                         "Wave Sound File (*.wav)|*.wav|", 1};
constexpr FileDialogSettings kMidiDialog{"Select MIDI file to load...", "*.mid",
                                         "MIDI File (*.mid)|*.mid|", 1};

using enum ArgumentFrom;
using enum PickerFrame;

constexpr const char* kColourCaption = "Colour Selector";

// EntryForKey compares keys exactly, so each must be unique and keep its trailing dot where it has
// one. A row with kFileDialog must also set dialog, because AskFileDialog dereferences it
// unchecked. A picker row that leaves out frame would get the colour mixer, the default. The rows
// "y.", "n." and ";" turn lineBreak off because they are prefixes, with more text to follow on the
// same line.
constexpr std::array kEntries = {
    InsertEntry{.menuName = "mnu2", .key = "beep."},
    InsertEntry{.menuName = "mnucdtrack", .key = "cdtrack.", .from = kCdTrack},
    InsertEntry{
        .menuName = "mnuplaywave", .key = "playwave.", .from = kFileDialog, .dialog = &kWaveDialog},
    InsertEntry{
        .menuName = "mnuplaymidi", .key = "playmidi.", .from = kFileDialog, .dialog = &kMidiDialog},
    InsertEntry{.menuName = "mnuspl", .key = "stopplay."},
    InsertEntry{.menuName = "mnu20",
                .key = "pbcolour.",
                .from = kPicker,
                .prompt = kColourCaption,
                .frame = kColour},
    InsertEntry{
        .menuName = "mnu13", .key = "picture.", .from = kFileDialog, .dialog = &kPictureDialog},
    InsertEntry{.menuName = "mnusifn", .key = "showifn."},
    InsertEntry{.menuName = "mnuhifn", .key = "hideifn."},
    InsertEntry{.menuName = "mnu5",
                .key = "title.",
                .from = kInputBox,
                .prompt = "Enter caption for window..."},
    InsertEntry{.menuName = "mnu7",
                .key = "status.",
                .from = kInputBox,
                .prompt = "Enter caption for status..."},
    InsertEntry{.menuName = "mnu19", .key = "show."},
    InsertEntry{.menuName = "mnu18", .key = "hide."},
    InsertEntry{.menuName = "mnu9",
                .key = "fcolour.",
                .from = kPicker,
                .prompt = kColourCaption,
                .frame = kColour,
                .disablesWindow = true},
    InsertEntry{.menuName = "mnu10",
                .key = "bcolour.",
                .from = kPicker,
                .prompt = kColourCaption,
                .frame = kColour},
    InsertEntry{.menuName = "mnu12",
                .key = "font.",
                .from = kPicker,
                .prompt = "Select font type...",
                .frame = kFontType},
    InsertEntry{.menuName = "mnu11",
                .key = "size.",
                .from = kPicker,
                .prompt = "Select font size...",
                .frame = kFontSize},
    InsertEntry{.menuName = "mnu1",
                .key = "echo.",
                .from = kInputBox,
                .prompt = "Enter message to display in list..."},
    InsertEntry{.menuName = "mnu6", .key = "cls."},
    InsertEntry{.menuName = "mnu4",
                .key = "timer.",
                .from = kPicker,
                .prompt = "Select timer length...",
                .frame = kTimerLength},
    InsertEntry{.menuName = "mnu8", .key = "pause."},
    InsertEntry{.menuName = "mnuweos", .key = "waiteos."},
    InsertEntry{.menuName = "mnu15",
                .key = "question.",
                .from = kInputBox,
                .prompt = "Please enter question..."},
    InsertEntry{.menuName = "mnu16", .key = "y.", .lineBreak = false},
    InsertEntry{.menuName = "mnu17", .key = "n.", .lineBreak = false},
    InsertEntry{.menuName = "mnu3", .key = "run.", .from = kFileDialog, .dialog = &kRunDialog},
    InsertEntry{.menuName = "mnucopyfile",
                .key = "copy.",
                .fixedArgument = "<source file>,<destination file>"},
    InsertEntry{.menuName = "mnurem", .key = ";", .lineBreak = false},
    InsertEntry{.menuName = "mnu14", .key = "exit."},
};

// Compares contents, not pointers, and wants the whole key: "beep" without its dot finds nothing.
// The result points into the constant table, so it stays valid while dialogs are open, even if
// insertKey is changed meanwhile.
const InsertEntry* EntryForKey(std::string_view key) {
    const auto found = std::find_if(kEntries.begin(), kEntries.end(),
                                    [key](const InsertEntry& e) { return e.key == key; });
    return found == kEntries.end() ? nullptr : &*found;
}

// A slider position read from a number the way the commands read it.
int SliderPosition(double value, int minimum, int maximum) {
    // Both bounds are tested before the cast, because converting a double that does not fit an int
    // is undefined. Inside the range the fraction is cut off: with bounds 0 and 11, 3.7 gives 3,
    // 40 gives 11 and -1 gives 0.
    if (!(value >= minimum)) return minimum;  // NaN too
    if (value >= maximum) return maximum;
    return static_cast<int>(value);
}

// Short enough for the status bar of the fixed-width main window.
constexpr const char* kNothingToEdit = "Edit Command: nothing to pick or type on this line.";
constexpr const char* kLineChanged = "Edit Command: the line changed meanwhile; not written.";

}  // namespace

// The span views the constant table, so callers may keep it and pointers to its rows for as long
// as the program runs.
std::span<const InsertEntry> InsertEntries() {
    return kEntries;
}

// Only references are kept, so the arguments must outlive the inserter. pickerResult has to be the
// same string the pickers write their answers to, or PickerAnswer would read a stale one.
CommandInserter::CommandInserter(EngineContext& ctx, CommonDialogs& dialogs, Pickers& pickers,
                                 InsertTarget& target, std::string& pickerResult)
    : ctx_(ctx),
      dialogs_(dialogs),
      pickers_(pickers),
      target_(target),
      pickerResult_(pickerResult) {}

// An unknown key and a cancelled question both still call TypeCommand, with an empty text and no
// line break; kUntouched makes no call to the editor at all.
void CommandInserter::InsertCommand() {
    if (busy_) return;
    const ScopedFlag busy(busy_);
    const InsertEntry* entry = EntryForKey(insertKey);
    if (entry == nullptr) {
        target_.TypeCommand("", false);
        return;
    }
    const Obtained argument = ObtainArgument(*entry, std::nullopt);
    switch (argument.outcome) {
        case Outcome::kValue:
            // The key already ends in its dot, so the argument is simply appended: "title." and
            // "Hello" become "title.Hello".
            target_.TypeCommand(entry->key + argument.value, entry->lineBreak);
            break;
        case Outcome::kCancelled:
            target_.TypeCommand("", false);
            break;
        case Outcome::kUntouched:
            break;
    }
}

// Works on a copy of the line taken before the dialog opens. A cancelled or untouched outcome
// leaves the line alone without a message.
void CommandInserter::EditCommand() {
    if (busy_) return;
    const ScopedFlag busy(busy_);
    const std::string line = target_.CurrentLine();
    const ParsedLine parsed = ParseLine(line);
    const InsertEntry* entry =
        parsed.command ? EntryForKey(InsertedWord(*parsed.command)) : nullptr;
    // Rows that ask for nothing end here, including "copy.", whose fixed argument is only used
    // when inserting.
    if (entry == nullptr || entry->from == kNone) {
        target_.ShowStatusMessage(kNothingToEdit);
        return;
    }
    // Taken before the dialog opens, so it fits the line as it was read. ReplaceLineEnd returns
    // false when it did not write, and the user is then told instead.
    const std::size_t start = parsed.ArgumentStart();
    // The preset is passed even when the argument is empty: its presence, not its text, tells the
    // methods below that a line is being edited.
    const Obtained argument = ObtainArgument(*entry, std::string(parsed.argument));
    if (argument.outcome == Outcome::kValue && !target_.ReplaceLineEnd(start, argument.value)) {
        target_.ShowStatusMessage(kLineChanged);
    }
}

CommandInserter::Obtained CommandInserter::ObtainArgument(
    const InsertEntry& entry, const std::optional<std::string>& preset) {
    switch (entry.from) {
        case kNone:
            return {Outcome::kValue, entry.fixedArgument};
        case kInputBox:
            return AskInputBox(entry, preset);
        case kFileDialog:
            return AskFileDialog(entry, preset);
        case kPicker:
            return AskSelector(entry, preset);
        case kCdTrack:
            return AskTrack(preset);
    }
    // Reached only if from holds a value outside the enumeration; nothing is typed then.
    return {Outcome::kUntouched, {}};
}

CommandInserter::Obtained CommandInserter::AskInputBox(const InsertEntry& entry,
                                                       const std::optional<std::string>& preset) {
    const InputBoxAnswer answer = ctx_.boxes.InputBox(entry.prompt, kAppTitle, preset.value_or(""));
    // A new line keeps its command word even without a text; an edited one stays as it was.
    if (!answer.accepted && preset) return {Outcome::kCancelled, {}};
    // Reached after a cancel only when inserting: the answer is then an empty text, so "echo." is
    // typed on its own.
    pickerResult_ = answer.accepted ? answer.text : std::string();
    return {Outcome::kValue, pickerResult_};
}

CommandInserter::Obtained CommandInserter::AskFileDialog(const InsertEntry& entry,
                                                         const std::optional<std::string>& preset) {
    // The one dialog object serves all the file commands, so each setting is written anew every
    // time; one left out would carry over from the previous command.
    comdia2_.title = entry.dialog->title;
    comdia2_.defaultExt = entry.dialog->defaultExt;
    comdia2_.filter = entry.dialog->filter;
    comdia2_.filterIndex = entry.dialog->filterIndex;
    comdia2_.more = entry.dialog->more;
    // An edited line's file opens the dialog in its folder.
    comdia2_.fileName = preset ? ResolvePath(ctx_, *preset) : std::string();
    if (dialogs_.ShowOpen(comdia2_) == kCancelError) return {Outcome::kCancelled, {}};
    // A path that cannot stand in a script line is refused before pickerResult_ is set, and the
    // refusal counts as a cancel, so an edited line keeps its old argument.
    if (const std::string refusal = LineBreakRefusal(comdia2_.fileName); !refusal.empty()) {
        ctx_.boxes.MsgBox(refusal, box::kOk + box::kExclamation, kAppTitle);
        return {Outcome::kCancelled, {}};
    }
    pickerResult_ = PathRelativeTo(ctx_.mainWindow.DocumentFolder(), comdia2_.fileName);
    return {Outcome::kValue, pickerResult_};
}

CommandInserter::Obtained CommandInserter::AskSelector(const InsertEntry& entry,
                                                       const std::optional<std::string>& preset) {
    // The preset must be in place before the selector is shown. A new command presets nothing
    // here.
    if (preset) PresetSelector(entry.frame, *preset);
    if (entry.disablesWindow) target_.SetWindowEnabled(false);
    // ShowSelector returns while the selector is still open, so the loop handles events until it
    // is hidden. Only then may the window be enabled again and the answer read.
    pickers_.ShowSelector(entry.prompt, entry.frame);
    while (pickers_.SelectorVisible()) ctx_.system.ProcessEvents();
    if (entry.disablesWindow) target_.SetWindowEnabled(true);
    return PickerAnswer();
}

void CommandInserter::PresetSelector(PickerFrame frame, std::string_view argument) {
    switch (frame) {
        case kColour: {
            // A colour its commands refuse (a negative field) starts the mixer at black.
            const ColourArgument colour = ReadColourArgument(argument);
            const ColourValue value = colour.negative ? 0 : colour.value;
            // The value holds its fields from the lowest byte up: 33023 is 0x80FF, which gives
            // 255, 128 and 0.
            pickers_.SetColour(static_cast<int>(value & 0xFF),
                               static_cast<int>((value >> 8) & 0xFF),
                               static_cast<int>((value >> 16) & 0xFF));
            break;
        }
        case kTimerLength:
            // An argument that cannot be read as seconds counts as 0 and is then brought into the
            // slider's range.
            pickers_.SetTimerLength(SliderPosition(ReadSeconds(argument).value_or(0),
                                                   kTimerLengthMin, kTimerLengthMax));
            break;
        case kFontSize:
            // Rounds before SliderPosition, which would otherwise cut the fraction: 11.5 becomes
            // 12, while 10.5 goes to the even 10.
            pickers_.SetFontSize(SliderPosition(RoundHalfEven(ReadLeadingNumber(argument)),
                                                kFontSizeMin, kFontSizeMax));
            break;
        case kFontType:
            pickers_.SetFontName(std::string(argument));
            break;
    }
}

CommandInserter::Obtained CommandInserter::AskTrack(const std::optional<std::string>& preset) {
    // The shared device is stopped and closed before its type changes, so whatever it was playing
    // ends. It must be open as a CD before Tracks is asked for.
    ctx_.device.Command("stop");
    ctx_.device.Command("close");
    ctx_.device.SetDeviceType("CDAudio");
    ctx_.device.SetFileName("");
    ctx_.device.Command("open");
    pickers_.LoadTrackPicker();
    const int tracks = ctx_.device.Tracks();
    if (tracks <= 0) return {Outcome::kUntouched, {}};
    // Positions count from 0, so a disc of 12 tracks has 11 as its last one.
    pickers_.PrepareTrackPicker(tracks - 1);
    if (preset) {
        // CDTRACK plays track n after n-1 steps from the first.
        const double steps = RoundHalfEven(ReadLeadingNumber(*preset) - 1.0);
        // On a disc of 12 tracks, argument 5 gives position 4; argument 0 gives -1 and is raised
        // to 0, and 40 is lowered to 11.
        pickers_.SetTrackPosition(SliderPosition(steps, 0, tracks - 1));
    }
    pickers_.ShowTrackPicker();
    while (pickers_.TrackPickerVisible()) ctx_.system.ProcessEvents();
    const Obtained answer = PickerAnswer();
    // A cancel becomes kUntouched, so unlike the other pickers this one leads to no TypeCommand
    // call when dismissed.
    return answer.outcome == Outcome::kValue ? answer : Obtained{Outcome::kUntouched, {}};
}

CommandInserter::Obtained CommandInserter::PickerAnswer() const {
    // Cancelling is signalled by a special text in the shared string; anything else, even an empty
    // text, counts as an answer.
    if (pickerResult_ == kPickerCancelled) return {Outcome::kCancelled, {}};
    return {Outcome::kValue, pickerResult_};
}

}  // namespace corvelle
