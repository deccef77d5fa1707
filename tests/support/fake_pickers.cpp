/*
 * Plays the picker windows and the editor for the code that inserts commands, logging calls as
 * text. Showing a picker only sets a visible flag; the event queued by Answer later writes the
 * result and clears the flags, once FakeSystem::ProcessEvents delivers it. The insert target keeps
 * one line and a record of the keys typed.
 */
#include "tests/support/fake_pickers.h"

namespace corvelle::testing {

namespace {

const char* FrameName(PickerFrame frame) {
    switch (frame) {
        case PickerFrame::kColour:
            return "Frame1";
        case PickerFrame::kTimerLength:
            return "Frame2";
        case PickerFrame::kFontSize:
            return "Frame3";
        case PickerFrame::kFontType:
            return "Frame4";
    }
    return "?";
}

}  // namespace

void FakePickers::ShowSelector(const std::string& caption, PickerFrame frame) {
    selectorVisible = true;
    log_.Add("selector.show " + Quote(caption) + " " + FrameName(frame));
}
void FakePickers::SetColour(int red, int green, int blue) {
    log_.Add("selector.colour " + std::to_string(red) + " " + std::to_string(green) + " " +
             std::to_string(blue));
}
void FakePickers::SetTimerLength(int seconds) {
    log_.Add("selector.timer " + std::to_string(seconds));
}
void FakePickers::SetFontSize(int points) {
    log_.Add("selector.size " + std::to_string(points));
}
bool FakePickers::SetFontName(const std::string& name) {
    log_.Add("selector.font " + Quote(name));
    return true;
}
void FakePickers::LoadTrackPicker() {
    // Only the first load presets the result to cancelled; loading again while trackLoaded is set
    // leaves an earlier result in place.
    if (!trackLoaded) result_ = kPickerCancelled;
    trackLoaded = true;
    log_.Add("seltrack.load");
}
void FakePickers::PrepareTrackPicker(int maximum) {
    log_.Add("seltrack.max " + std::to_string(maximum));
}
void FakePickers::SetTrackPosition(int position) {
    log_.Add("seltrack.position " + std::to_string(position));
}
void FakePickers::ShowTrackPicker() {
    trackVisible = true;
    log_.Add("seltrack.show");
}
void FakePickers::Answer(FakeSystem& system, const std::string& value) {
    // The value is copied into the event, but the pickers are held by pointer and must still exist
    // when it is delivered.
    system.events.emplace_back("picker " + value, [this, value] {
        result_ = value;
        selectorVisible = false;
        trackVisible = false;
    });
}

void FakeInsertTarget::TypeCommand(const std::string& text, bool lineBreak) {
    std::string keys;
    // A bare "~" stands for Enter, so a literal one is wrapped in braces: "a~b" with a line break
    // becomes "a{~}b~{END}".
    for (char c : text) keys += c == '~' ? std::string("{~}") : std::string(1, c);
    if (lineBreak) keys += '~';
    keys += "{END}";
    typed += keys;
    log_.Add("text1.type " + Quote(keys));
}
std::string FakeInsertTarget::CurrentLine() {
    read_ = line;
    return line;
}
bool FakeInsertTarget::ReplaceLineEnd(std::size_t from, const std::string& text) {
    // The offset is only valid for the text CurrentLine last returned, so a line that has changed
    // since is refused and left as it is.
    if (line != read_) {
        log_.Add("text1.replace refused: the line changed");
        return false;
    }
    // Everything from the offset on is replaced: "size 12" with from 5 and "8" becomes "size 8".
    line = line.substr(0, from) + text;
    log_.Add("text1.replace " + std::to_string(from) + " " + Quote(text));
    return true;
}
void FakeInsertTarget::SetWindowEnabled(bool enabled) {
    windowEnabled = enabled;
    log_.Add(enabled ? "form1.enabled" : "form1.disabled");
}
void FakeInsertTarget::ShowStatusMessage(const std::string& text) {
    log_.Add("form1.message " + Quote(text));
}

}  // namespace corvelle::testing
