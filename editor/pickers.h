#pragma once
#include <string>

namespace corvelle {

// The result a picker writes when it was cancelled or closed.
inline constexpr const char* kPickerCancelled = "-1";

// The frames of selector, one per kind of value.
enum class PickerFrame { kColour, kTimerLength, kFontSize, kFontType };

// Ranges of the pickers' controls.
inline constexpr int kTimerLengthMin = 0;
inline constexpr int kTimerLengthMax = 10;
inline constexpr int kFontSizeMin = 6;
inline constexpr int kFontSizeMax = 24;

// The two picker windows as the command inserter drives them. Both write their value, or
// kPickerCancelled, into the program-wide pickerResult and then hide themselves; the inserter
// waits while they are visible.
class Pickers {
public:
    virtual ~Pickers() = default;

    // selector: sets the caption, makes the frame visible and shows the window (not modal).
    virtual void ShowSelector(const std::string& caption, PickerFrame frame) = 0;
    virtual bool SelectorVisible() = 0;
    // Presets, applied to the loaded selector before it is shown.
    virtual void SetColour(int red, int green, int blue) = 0;
    virtual void SetTimerLength(int seconds) = 0;
    virtual void SetFontSize(int points) = 0;
    // Moves the font control to the font of that name; false when the list has no such font.
    virtual bool SetFontName(const std::string& name) = 0;

    // seltrackFRM: loads it without showing it (the first load sets pickerResult to "-1").
    virtual void LoadTrackPicker() = 0;
    // Sets the slider's maximum and enables the slider and the Accept button.
    virtual void PrepareTrackPicker(int maximum) = 0;
    // Preset: the slider position (the track number minus 1).
    virtual void SetTrackPosition(int position) = 0;
    virtual void ShowTrackPicker() = 0;
    virtual bool TrackPickerVisible() = 0;
};

}  // namespace corvelle
