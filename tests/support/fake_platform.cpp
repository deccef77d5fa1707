/*
 * Stands in for the windows, sound device, dialogs, printer and system around a script, so that it
 * can run in a test without them. The fakes keep what they are told in members and log calls as
 * text lines. Replies come from queues the test fills beforehand, and a question with no reply
 * queued throws, except for a plain OK box. FakePlatform ties them together: Queue fills
 * system.events, Run starts the script, and each ProcessEvents call made by a waiting script
 * delivers one event. ProgramEnded carries the end of the program back to Run.
 */
#include "tests/support/fake_platform.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/run_driver.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"

namespace corvelle::testing {

namespace {

// Default stream formatting keeps the log short: 12.0 is written as "12" and 8.25 as "8.25", with
// at most six significant digits.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Padded to six hex digits, so 255 is logged as "&H0000FF".
std::string Hex(ColourValue colour) {
    char text[16];
    std::snprintf(text, sizeof text, "&H%06X", colour);
    return text;
}

std::string Rect(const TwipRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

}  // namespace

// --- output window ---
void FakeOutput::Append(std::string_view item) {
    items.emplace_back(item);
    log_.Add("output.append " + Quote(std::string(item)));
}
void FakeOutput::Clear() {
    items.clear();
    log_.Add("output.clear");
}
void FakeOutput::SetTitle(const std::string& t) {
    title = t;
    log_.Add("output.title " + Quote(t));
}
void FakeOutput::SetStatus(const std::string& t) {
    status = t;
    log_.Add("output.status " + Quote(t));
}
void FakeOutput::SetFontSize(double points) {
    fontSize = points;
    log_.Add("output.size " + Number(points));
}
void FakeOutput::SetFontName(const std::string& name) {
    fontName = name;
    log_.Add("output.font " + Quote(name));
}
void FakeOutput::SetForeColour(ColourValue colour) {
    foreColour = colour;
    log_.Add("output.forecolour " + Hex(colour));
}
void FakeOutput::SetBackColour(ColourValue colour) {
    backColour = colour;
    log_.Add("output.backcolour " + Hex(colour));
}
void FakeOutput::Show() {
    visible = true;
    log_.Add("output.show");
}
void FakeOutput::Hide() {
    visible = false;
    log_.Add("output.hide");
}
void FakeOutput::SetTimerEnabled(bool enabled) {
    timerEnabled = enabled;
    log_.Add(enabled ? "output.timer on" : "output.timer off");
}

// --- picture window ---
void FakePicture::Show() {
    visible = true;
    log_.Add("viewpic.show");
}
void FakePicture::Hide() {
    visible = false;
    log_.Add("viewpic.hide");
}
void FakePicture::HideImage() {
    imageVisible = false;
    log_.Add("viewpic.image.hide");
}
// Only paths listed in pictures load. naturalSize is written on success alone, so a caller must
// not read it after false.
bool FakePicture::LoadImage(const std::string& path, TwipSize* naturalSize) {
    const auto found = pictures.find(path);
    log_.Add("viewpic.load " + Quote(path) + (found == pictures.end() ? " failed" : ""));
    // Remembered for PlaceImage, which decides by path whether the loaded picture can be drawn.
    loaded_ = found == pictures.end() ? "" : path;
    if (found == pictures.end()) return false;
    *naturalSize = found->second;
    return true;
}
bool FakePicture::PlaceImage(const TwipRect& rect, bool s) {
    // A picture can load and still fail here, when its path is in undrawable. The previous
    // rectangle, stretch flag and visibility are then kept.
    if (std::find(undrawable.begin(), undrawable.end(), loaded_) != undrawable.end()) {
        log_.Add("viewpic.image " + Rect(rect) + (s ? " stretched" : "") + " failed");
        return false;
    }
    imageRect = rect;
    stretch = s;
    imageVisible = true;
    log_.Add("viewpic.image " + Rect(rect) + (s ? " stretched" : ""));
    return true;
}
void FakePicture::SetLabelText(const std::string& text) {
    labelText = text;
    log_.Add("viewpic.label " + Quote(text));
}
void FakePicture::SetLabelVisible(bool v) {
    labelVisible = v;
    log_.Add(v ? "viewpic.label show" : "viewpic.label hide");
}
void FakePicture::SetBackColour(ColourValue colour) {
    backColour = colour;
    log_.Add("viewpic.backcolour " + Hex(colour));
}

// --- multimedia device ---
void FakeDevice::SetDeviceType(const std::string& type) {
    deviceType = type;
    log_.Add("mci.devicetype " + Quote(type));
}
void FakeDevice::SetFileName(const std::string& path) {
    fileName = path;
    log_.Add("mci.filename " + Quote(path));
}
bool FakeDevice::Command(const std::string& command) {
    // Only "open" can fail, and it is judged by the name last given to SetFileName, so that call
    // has to come first.
    const bool fails = command == "open" && std::find(unplayable.begin(), unplayable.end(),
                                                      fileName) != unplayable.end();
    log_.Add("mci.command " + command + (fails ? " failed" : ""));
    return !fails;
}
int FakeDevice::Tracks() {
    log_.Add("mci.tracks " + std::to_string(tracks));
    return tracks;
}

// --- message boxes and dialogs ---
int FakeBoxes::MsgBox(const std::string& text, int code, const std::string& title) {
    log_.Add("msgbox " + std::to_string(code) + " " + Quote(title) + " " + Quote(text));
    // Runs after the box is logged and before an answer is looked for, so the callback can observe
    // the open box or even queue its answer.
    if (whileBoxShown) whileBoxShown();
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        log_.Add("msgbox.answer " + std::to_string(answer));
        return answer;
    }
    // The remainder leaves the part of code that picks the buttons: 52 is compared as 4. A box
    // with only OK has one possible answer, so the test need not queue it; for other boxes a
    // missing answer is an error in the test's setup.
    if (code % 16 == box::kOk) return box::kAnswerOk;
    throw std::logic_error("message box without a queued answer: " + text);
}
int FakeBoxes::MsgBoxWithCheck(const std::string& text, int code, const std::string& title,
                               const std::string& checkLabel, bool* checked) {
    // The box is answered first; if that throws, checked is not written and no queued check is
    // used up.
    const int answer = MsgBox(text, code, title);
    *checked = !checks.empty() && checks.front();
    // One check is used per box, whether it was true or false; with none queued the box counts as
    // unchecked.
    if (!checks.empty()) checks.pop_front();
    if (*checked) log_.Add("msgbox.checked " + Quote(checkLabel));
    return answer;
}
InputBoxAnswer FakeBoxes::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    log_.Add("inputbox " + Quote(title) + " " + Quote(prompt) + " " + Quote(defaultText));
    return NextInput(prompt);
}
InputBoxAnswer FakeBoxes::PasswordBox(const std::string& prompt, const std::string& title) {
    log_.Add("passwordbox " + Quote(title) + " " + Quote(prompt));
    return NextInput(prompt);
}
InputBoxAnswer FakeBoxes::NextInput(const std::string& prompt) {
    // Throwing makes an unexpected prompt show up in the test with its text, where an invented
    // reply would hide it.
    if (inputs.empty()) throw std::logic_error("input box without a queued answer: " + prompt);
    InputBoxAnswer answer = inputs.front();
    inputs.pop_front();
    return answer;
}
namespace {

// The entries a dialog offers after its filter's, when it offers any.
std::string MoreFileTypesText(MoreFileTypes more) {
    switch (more) {
        case MoreFileTypes::kNone:
            return "";
        case MoreFileTypes::kPictures:
            return " more pictures";
        case MoreFileTypes::kPrograms:
            return " more programs";
    }
    return "";
}

}  // namespace

int FakeBoxes::ShowFile(const char* kind, CommonDialog& dialog) {
    // Logged before a choice is taken, so the line shows the dialog as the caller set it up, with
    // the file name it proposed.
    log_.Add(std::string("dialog.") + kind + " " + Quote(dialog.title) + " ext " +
             Quote(dialog.defaultExt) + " filter " + Quote(dialog.filter) + " index " +
             std::to_string(dialog.filterIndex) + " name " + Quote(dialog.fileName) +
             MoreFileTypesText(dialog.more));
    if (fileChoices.empty()) throw std::logic_error("file dialog without a queued choice");
    const std::optional<std::string> choice = fileChoices.front();
    fileChoices.pop_front();
    // An empty optional is the user's Cancel: it is used up, and the dialog's fields stay
    // unchanged.
    if (!choice) return kCancelError;
    dialog.fileName = *choice;
    // An encoding choice is used up only by a dialog that offers encodings, so choices queued for
    // later dialogs are not lost on others.
    if (!dialog.encodings.empty() && !encodingChoices.empty()) {
        dialog.encoding = encodingChoices.front();
        encodingChoices.pop_front();
    }
    return 0;
}
int FakeBoxes::ShowOpen(CommonDialog& dialog) {
    return ShowFile("open", dialog);
}
int FakeBoxes::ShowSave(CommonDialog& dialog) {
    return ShowFile("save", dialog);
}
int FakeBoxes::ShowPrinter(int flags) {
    log_.Add("dialog.printer " + std::to_string(flags));
    if (printerResults.empty()) throw std::logic_error("printer dialog without a queued result");
    const int result = printerResults.front();
    printerResults.pop_front();
    return result;
}

// --- printer ---
PrintOutcome FakePrinter::PrintText(const std::string& editorText, const std::string& jobName) {
    // A plain success adds nothing to the line; other outcomes add their name, such as "waiting".
    // The outcome is whatever the test set and stays the same for later prints.
    log_.Add("printer.print " + Quote(jobName) + " " + Quote(editorText) +
             (outcome.kind == PrintOutcome::Kind::Printed ? "" : " " + std::string(OutcomeName())));
    return outcome;
}

const char* FakePrinter::OutcomeName() const {
    switch (outcome.kind) {
        case PrintOutcome::Kind::Printed:
            return "printed";
        case PrintOutcome::Kind::Waiting:
            return "waiting";
        case PrintOutcome::Kind::Cancelled:
            return "cancelled";
        case PrintOutcome::Kind::Failed:
            return "failed";
    }
    return "";
}

// --- system ---
bool FakeSystem::StartProcess(const std::string& commandLine, const std::string& workingDir) {
    // The whole command line must match an entry, arguments included; anything else is logged as
    // failed.
    const bool starts =
        std::find(startable.begin(), startable.end(), commandLine) != startable.end();
    log_.Add("system.start " + Quote(commandLine) + " in " + Quote(workingDir) +
             (starts ? "" : " failed"));
    return starts;
}
bool FakeSystem::CopyFile(const std::string& source, const std::string& destination,
                          std::string* error) {
    log_.Add("system.copy " + Quote(source) + " " + Quote(destination) +
             (copySucceeds ? "" : " failed"));
    // The message is written only on failure, and a caller that does not want it may pass null.
    if (!copySucceeds && error != nullptr) *error = "No such file or directory";
    return copySucceeds;
}
DeleteResult FakeSystem::DeleteFiles(const std::string& pattern) {
    log_.Add("system.delete " + Quote(pattern));
    return deleteResult;
}
void FakeSystem::Beep() {
    log_.Add("system.beep");
}
void FakeSystem::ProcessEvents() {
    // Queued events go first. With realEvents set, an empty queue hands over to Qt, which blocks
    // until something arrives; realPasses counts these turns.
    if (events.empty() && realEvents) {
        ++realPasses;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    // A script waiting for something that was never queued would loop forever; the exception ends
    // the wait instead.
    if (events.empty()) throw std::logic_error("a wait processed events with none left");
    // Copied out and removed before delivery, because the handler may queue more events or process
    // events itself and must not meet this one again.
    auto [name, deliver] = events.front();
    events.pop_front();
    log_.Add("event " + name);
    deliver();
}
void FakeSystem::EndProgram(int exitStatus) {
    if (beforeEnd) beforeEnd();
    log_.Add(EndOfProgram(exitStatus));
    // The exception unwinds the running script, so code after the call does not run, as if the
    // process had ended. beforeEnd and the log line come first for that reason.
    throw ProgramEnded{};
}
void FakeSystem::SetBusyPointer(bool b) {
    busy = b;
    log_.Add(b ? "app.pointer busy" : "app.pointer default");
}

// --- main window ---
void FakeMainWindow::SetStatusText(const std::string& text) {
    statusText = text;
    if (logStatus) log_.Add("form1.status " + Quote(text));
}
void FakeMainWindow::SetBusyPointer(bool b) {
    busy = b;
    log_.Add(b ? "form1.pointer busy" : "form1.pointer default");
}
void FakeMainWindow::RequestClose() {
    log_.Add("form1.close");
    // With onClose set, control returns to the caller after it, unless the callback throws;
    // without it, closing ends the program at once.
    if (onClose) {
        onClose();
    } else {
        throw ProgramEnded{};
    }
}

// --- the bundle ---
FakePlatform::FakePlatform() {
    // Lets the device report the end of playing to the engine as a real one would. The callback
    // holds this, so the platform has to stay at the same address.
    device.SetNotify([this](int code) { OnPlayCompleted(ctx, code); });
}

// Reads words separated by spaces and queues them in order. "tick*3 key 27" gives three ticks and
// then one key press with code 27. The repeat count belongs to the word, before the code: "key*2
// 13" queues "key 13" twice. An unknown word throws, though events before it are already queued.
void FakePlatform::Queue(const std::string& events) {
    std::istringstream in(events);
    std::string word;
    while (in >> word) {
        int repeat = 1;
        if (const auto star = word.find('*'); star != std::string::npos) {
            repeat = std::stoi(word.substr(star + 1));
            word = word.substr(0, star);
        }
        std::function<void()> deliver;
        std::string name = word;
        if (word == "tick") {
            deliver = [this] { OnTimerTick(ctx); };
        } else if (word == "click") {
            deliver = [this] { OnContinue(ctx); };
        } else if (word == "close-output") {
            deliver = [this] { OnOutputClosed(ctx); };
        } else if (word == "key" || word == "notify") {
            int code = 0;
            in >> code;
            name += " " + std::to_string(code);
            if (word == "key") {
                deliver = [this, code] { OnKeyPress(ctx, code); };
            } else {
                deliver = [this, code] {
                    // notify is looked up at delivery, so the event reaches the callback set at
                    // that moment, or does nothing if there is none.
                    if (device.notify) device.notify(code);
                };
            }
        } else {
            throw std::invalid_argument("unknown fake event: " + word);
        }
        for (int i = 0; i < repeat; ++i) system.events.emplace_back(name, deliver);
    }
}

// Returns true when the script ended the program and false when RunScript came back normally.
// Other exceptions, such as the one for a missing answer, are not caught here.
bool FakePlatform::Run(const std::string& text, bool check) {
    mainWindow.editorText = text;
    run.checkMode = check;
    try {
        RunScript(ctx, text);
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

}  // namespace corvelle::testing
