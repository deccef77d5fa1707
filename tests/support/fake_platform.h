#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "platform/seam/common_dialogs.h"
#include "platform/seam/text_printer.h"
#include "tests/support/transcript.h"

namespace corvelle::testing {

// Thrown by the fake's EndProgram, so that a test sees the end of the program.
struct ProgramEnded {};

// How the end of the program is logged: "system.end", and its exit status when not 0.
inline std::string EndOfProgram(int exitStatus) {
    return exitStatus == 0 ? "system.end" : "system.end " + std::to_string(exitStatus);
}

// Runs a command; true when it ended the program.
template <typename Command>
bool EndsTheProgram(Command command) {
    try {
        command();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

class FakeOutput : public OutputSurface {
public:
    explicit FakeOutput(Transcript& log) : log_(log) {}
    void Append(std::string_view item) override;
    void Clear() override;
    void SetTitle(const std::string& title) override;
    void SetStatus(const std::string& text) override;
    void SetFontSize(double points) override;
    void SetFontName(const std::string& name) override;
    void SetForeColour(ColourValue colour) override;
    void SetBackColour(ColourValue colour) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override { return visible; }
    void SetTimerEnabled(bool enabled) override;

    std::vector<std::string> items;
    bool visible = false;
    bool timerEnabled = false;
    std::string title, status, fontName;
    double fontSize = 0;
    ColourValue foreColour = 0xFFFFFF, backColour = 0;

private:
    Transcript& log_;
};

class FakePicture : public PictureSurface {
public:
    explicit FakePicture(Transcript& log) : log_(log) {}
    void Show() override;
    void Hide() override;
    bool IsVisible() override { return visible; }
    void HideImage() override;
    bool LoadImage(const std::string& path, TwipSize* naturalSize) override;
    bool PlaceImage(const TwipRect& rect, bool stretch) override;
    void SetLabelText(const std::string& text) override;
    void SetLabelVisible(bool visible) override;
    void SetBackColour(ColourValue colour) override;

    // Pictures the fake can "load": path -> natural size in twips.
    std::map<std::string, TwipSize> pictures;
    // Pictures whose size reads but which cannot be drawn (damaged data).
    std::vector<std::string> undrawable;
    bool visible = false;
    bool imageVisible = false;
    bool labelVisible = false;
    std::string labelText;
    TwipRect imageRect;
    bool stretch = false;
    std::optional<ColourValue> backColour;

private:
    Transcript& log_;
    std::string loaded_;
};

class FakeDevice : public MultimediaDevice {
public:
    explicit FakeDevice(Transcript& log) : log_(log) {}
    void SetDeviceType(const std::string& type) override;
    void SetFileName(const std::string& path) override;
    bool Command(const std::string& command) override;
    int Tracks() override;
    void SetNotify(std::function<void(int)> handler) override { notify = std::move(handler); }

    int tracks = 0;
    // Files whose "open" fails.
    std::vector<std::string> unplayable;
    std::string deviceType, fileName;
    std::function<void(int)> notify;

private:
    Transcript& log_;
};

class FakeBoxes : public MessageBoxes, public CommonDialogs {
public:
    explicit FakeBoxes(Transcript& log) : log_(log) {}
    int MsgBox(const std::string& text, int code, const std::string& title) override;
    // Logged as the box; ticked from checks (logged then with its label), unticked without one.
    int MsgBoxWithCheck(const std::string& text, int code, const std::string& title,
                        const std::string& checkLabel, bool* checked) override;
    InputBoxAnswer InputBox(const std::string& prompt, const std::string& title,
                            const std::string& defaultText) override;
    // Logged as "passwordbox", answered from inputs like an input box.
    InputBoxAnswer PasswordBox(const std::string& prompt, const std::string& title) override;
    int ShowOpen(CommonDialog& dialog) override;
    int ShowSave(CommonDialog& dialog) override;
    int ShowPrinter(int flags) override;

    // Answers given in order. An OK-only box needs none; any other box without an answer
    // queued fails the test.
    std::deque<int> answers;
    std::deque<InputBoxAnswer> inputs;
    std::deque<bool> checks;
    // A chosen path, or nullopt for Cancel.
    std::deque<std::optional<std::string>> fileChoices;
    // The encoding a save dialog that offers them comes back with; none: the one preset.
    std::deque<std::string> encodingChoices;
    std::deque<int> printerResults;
    // Called while a message box is up (after it was logged, before it returns).
    std::function<void()> whileBoxShown;

private:
    int ShowFile(const char* kind, CommonDialog& dialog);
    InputBoxAnswer NextInput(const std::string& prompt);
    Transcript& log_;
};

class FakeSystem : public SystemServices {
public:
    explicit FakeSystem(Transcript& log) : log_(log) {}
    bool StartProcess(const std::string& commandLine, const std::string& workingDir) override;
    bool CopyFile(const std::string& source, const std::string& destination,
                  std::string* error) override;
    DeleteResult DeleteFiles(const std::string& pattern) override;
    void Beep() override;
    void ProcessEvents() override;
    void EndProgram(int exitStatus) override;
    void SetBeforeEnd(std::function<void()> hook) override { beforeEnd = std::move(hook); }
    TwipSize ScreenSize() override { return screen; }
    void SetBusyPointer(bool busy) override;

    // Events delivered one per ProcessEvents call; a wait with none left fails the test, unless
    // realEvents is set: then it waits for the real event loop (real devices and windows).
    std::deque<std::pair<std::string, std::function<void()>>> events;
    bool realEvents = false;
    int realPasses = 0;
    std::vector<std::string> startable;  // command lines that start
    bool copySucceeds = true;
    DeleteResult deleteResult{1, {}, {}};
    TwipSize screen{9600, 7200};  // 640 x 480 pixels
    bool busy = false;
    std::function<void()> beforeEnd;

private:
    Transcript& log_;
};

class FakePrinter : public TextPrinter {
public:
    explicit FakePrinter(Transcript& log) : log_(log) {}
    PrintOutcome PrintText(const std::string& editorText, const std::string& jobName) override;

    // How the next jobs end.
    PrintOutcome outcome;

private:
    const char* OutcomeName() const;
    Transcript& log_;
};

class FakeMainWindow : public MainWindowSurface {
public:
    FakeMainWindow(Transcript& log, const RunState& run) : log_(log), run_(run) {}
    void SetStatusText(const std::string& text) override;
    void ShowCurrentLine() override { SetStatusText(run_.currentLine); }
    void SetBusyPointer(bool busy) override;
    std::string EditorText() override { return editorText; }
    void RequestClose() override;
    std::string DocumentFolder() override { return documentFolder; }
    void RunStateChanged() override { ++runStateChanges; }

    std::string editorText;
    std::string statusText;
    std::string documentFolder = "/doc";
    bool busy = false;
    bool logStatus = true;
    int runStateChanges = 0;
    // What closing does; default: the program ends.
    std::function<void()> onClose;

private:
    Transcript& log_;
    const RunState& run_;
};

// All fakes, one run state and the context that joins them.
class FakePlatform {
public:
    FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // Queues a window event for the next wait: "tick", "click", "key N", "notify N",
    // "close-output", or several separated by blanks with a repeat count ("tick*3").
    void Queue(const std::string& events);
    // Runs text through the run driver; true when the program ended.
    bool Run(const std::string& text, bool check = false);

    Transcript log;
    RunState run;
    std::string startupArgument;
    FakeOutput output{log};
    FakePicture picture{log};
    FakeDevice device{log};
    FakeBoxes boxes{log};
    FakePrinter printer{log};
    FakeSystem system{log};
    FakeMainWindow mainWindow{log, run};
    EngineContext ctx{run, startupArgument, output, picture, device, boxes, system, mainWindow};
};

}  // namespace corvelle::testing
