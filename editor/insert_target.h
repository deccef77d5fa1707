#pragma once
#include <cstddef>
#include <string>

namespace corvelle {

// What the command inserter needs of the main window and its editor. Texts are UTF-8.
class InsertTarget {
public:
    virtual ~InsertTarget() = default;
    // Gives the editor the focus and types text at the caret (replacing a selection), then the
    // Enter key when lineBreak is set, then the End key; one step of the undo history.
    virtual void TypeCommand(const std::string& text, bool lineBreak) = 0;
    // The line the caret is on, without its line break. ReplaceLineEnd works on this line.
    virtual std::string CurrentLine() = 0;
    // Replaces the line last read by CurrentLine from byte offset from to its end, as one step
    // of the undo history. False, and nothing replaced, when that line no longer reads as it did
    // (it was edited while a dialog was open).
    virtual bool ReplaceLineEnd(std::size_t from, const std::string& text) = 0;
    // Enables or disables the whole main window.
    virtual void SetWindowEnabled(bool enabled) = 0;
    // A passing message in the main window's status bar; the document status comes back after.
    virtual void ShowStatusMessage(const std::string& text) = 0;
};

}  // namespace corvelle
