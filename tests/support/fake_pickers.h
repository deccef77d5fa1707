#pragma once
#include <cstddef>
#include <string>

#include "editor/insert_target.h"
#include "editor/pickers.h"
#include "tests/support/fake_platform.h"
#include "tests/support/transcript.h"

namespace corvelle::testing {

// The pickers as the inserter sees them. A picker stays visible until an event queued with
// Answer hides it, as the real window's Ok or Cancel would.
class FakePickers : public Pickers {
public:
    FakePickers(Transcript& log, std::string& pickerResult) : log_(log), result_(pickerResult) {}
    void ShowSelector(const std::string& caption, PickerFrame frame) override;
    bool SelectorVisible() override { return selectorVisible; }
    void SetColour(int red, int green, int blue) override;
    void SetTimerLength(int seconds) override;
    void SetFontSize(int points) override;
    bool SetFontName(const std::string& name) override;
    void LoadTrackPicker() override;
    void PrepareTrackPicker(int maximum) override;
    void SetTrackPosition(int position) override;
    void ShowTrackPicker() override;
    bool TrackPickerVisible() override { return trackVisible; }

    // Queues an event that writes value into pickerResult and hides the open picker.
    void Answer(FakeSystem& system, const std::string& value);

    bool selectorVisible = false;
    bool trackVisible = false;
    bool trackLoaded = false;

private:
    Transcript& log_;
    std::string& result_;
};

// The editor as the inserter sees it. Typing is recorded in keystroke notation: "~" for Enter,
// "{END}" for the End key, "{~}" for a literal "~".
class FakeInsertTarget : public InsertTarget {
public:
    explicit FakeInsertTarget(Transcript& log) : log_(log) {}
    void TypeCommand(const std::string& text, bool lineBreak) override;
    std::string CurrentLine() override;
    bool ReplaceLineEnd(std::size_t from, const std::string& text) override;
    void SetWindowEnabled(bool enabled) override;
    void ShowStatusMessage(const std::string& text) override;

    std::string typed;  // every keystroke so far
    std::string line;   // the caret's line
    bool windowEnabled = true;

private:
    Transcript& log_;
    std::string read_;
};

}  // namespace corvelle::testing
