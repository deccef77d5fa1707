#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/pickers.h"
#include "engine/engine_context.h"
#include "platform/seam/common_dialogs.h"

namespace corvelle {

class InsertTarget;

// Where a command's argument comes from.
enum class ArgumentFrom { kNone, kInputBox, kFileDialog, kPicker, kCdTrack };

// The fixed settings of one Comdia2 file dialog.
struct FileDialogSettings {
    const char* title;
    const char* defaultExt;
    const char* filter;
    int filterIndex;
    MoreFileTypes more = MoreFileTypes::kNone;
};

// One item of the Events menu.
struct InsertEntry {
    const char* menuName;
    const char* key;  // insertKey: the command word in lower case with its ".", or a prefix
    ArgumentFrom from = ArgumentFrom::kNone;
    const char* prompt = "";  // input box prompt or selector caption
    PickerFrame frame = PickerFrame::kColour;
    const FileDialogSettings* dialog = nullptr;
    const char* fixedArgument = "";  // the argument of a command that asks for none
    bool lineBreak = true;
    bool disablesWindow = false;  // the main window is disabled while the picker is open
};

// The Events menu's items, in menu order.
std::span<const InsertEntry> InsertEntries();

// Types ready-made commands into the editor, asking for their arguments through input boxes,
// the Comdia2 file dialogs and the pickers, and edits the argument of the command on the
// caret's line with the same dialog.
class CommandInserter {
public:
    CommandInserter(EngineContext& ctx, CommonDialogs& dialogs, Pickers& pickers,
                    InsertTarget& target, std::string& pickerResult);

    // Set by the menu item, read by InsertCommand.
    std::string insertKey;
    void InsertCommand();
    // Reopens the argument's dialog on the caret's line, preset from the line, and replaces
    // the argument with the answer.
    void EditCommand();
    // True while a dialog of the inserter is open: a second insertion waits its turn.
    bool Busy() const { return busy_; }

    CommonDialog& Comdia2() { return comdia2_; }

private:
    enum class Outcome { kValue, kCancelled, kUntouched };
    struct Obtained {
        Outcome outcome;
        std::string value;
    };
    // The argument of the entry; preset is the current argument when a line is edited.
    Obtained ObtainArgument(const InsertEntry& entry, const std::optional<std::string>& preset);
    Obtained AskInputBox(const InsertEntry& entry, const std::optional<std::string>& preset);
    Obtained AskFileDialog(const InsertEntry& entry, const std::optional<std::string>& preset);
    Obtained AskSelector(const InsertEntry& entry, const std::optional<std::string>& preset);
    Obtained AskTrack(const std::optional<std::string>& preset);
    void PresetSelector(PickerFrame frame, std::string_view argument);
    Obtained PickerAnswer() const;

    EngineContext& ctx_;
    CommonDialogs& dialogs_;
    Pickers& pickers_;
    InsertTarget& target_;
    std::string& pickerResult_;
    CommonDialog comdia2_;
    bool busy_ = false;
};

}  // namespace corvelle
