// Whole scripts through the run driver, in run mode and in check mode, on the recording fake.
// Every box is answered and every wait gets events, so any input runs to its end.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/run_driver.h"
#include "engine/sound_commands.h"
#include "engine/wait_commands.h"
#include "platform/seam/key_codes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_platform.h"

namespace corvelle::fuzz {
namespace {

using testing::FakeMainWindow;
using testing::FakeOutput;
using testing::FakePicture;
using testing::FakeSystem;
using testing::Transcript;

// Choices drawn from the script itself, so that a crashing input replays exactly.
class Choices {
public:
    explicit Choices(std::string_view text) {
        for (const char c : text) state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
    }
    unsigned Next(unsigned count) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(state_ >> 33) % count;
    }

private:
    std::uint64_t state_ = 14695981039346656037u;
};

class AnsweringBoxes : public MessageBoxes {
public:
    explicit AnsweringBoxes(Choices& choices) : choices_(choices) {}
    int MsgBox(const std::string&, int code, const std::string&) override {
        switch (code % 16) {
            case box::kYesNo:
                return choices_.Next(2) == 0 ? box::kAnswerYes : box::kAnswerNo;
            case box::kYesNoCancel: {
                const int answers[] = {box::kAnswerYes, box::kAnswerNo, box::kAnswerCancel};
                return answers[choices_.Next(3)];
            }
            default:
                return box::kAnswerOk;
        }
    }
    InputBoxAnswer InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    InputBoxAnswer PasswordBox(const std::string&, const std::string&) override { return {}; }

private:
    Choices& choices_;
};

// Delivers one window event on every pass of a wait. Escape comes at the latest after a
// bounded number of passes, so that no wait can last for ever.
class EventfulSystem : public FakeSystem {
public:
    EventfulSystem(Transcript& log, Choices& choices) : FakeSystem(log), choices_(choices) {}
    EngineContext* ctx = nullptr;

    void ProcessEvents() override {
        FUZZ_CHECK(ctx->run.running || ctx->run.waiting);
        if (++passes_ > kMaxPasses) return OnKeyPress(*ctx, kEscapeCode);
        switch (choices_.Next(8)) {
            case 0:
            case 1:
                return OnTimerTick(*ctx);
            case 2:
                return OnContinue(*ctx);
            case 3:
                return OnKeyPress(*ctx, static_cast<int>(choices_.Next(256)));
            case 4:
                return OnPlayCompleted(*ctx, notify::kSuccessful);
            case 5:
                return OnPlayCompleted(*ctx, notify::kFailure);
            case 6:
                return OnOutputClosed(*ctx);
            default:
                return OnKeyPress(*ctx, kEscapeCode);
        }
    }

private:
    static constexpr int kMaxPasses = 64;
    Choices& choices_;
    int passes_ = 0;
};

// After a run or a check, the clean-up has emptied and hidden the windows, stopped and closed
// the device and put "~" in the status bar.
void CheckCleanedUp(const RunState& run, const FakeOutput& output, const FakePicture& picture,
                    const FakeMainWindow& mainWindow, const FakeSystem& system,
                    const Transcript& log) {
    FUZZ_CHECK(!run.running);
    FUZZ_CHECK(!run.waiting);
    FUZZ_CHECK(!run.soundPlaying);
    FUZZ_CHECK(output.items.empty());
    FUZZ_CHECK(!output.visible);
    FUZZ_CHECK(!output.timerEnabled);
    FUZZ_CHECK(!picture.visible);
    FUZZ_CHECK(mainWindow.statusText == "~");
    FUZZ_CHECK(!mainWindow.busy);
    FUZZ_CHECK(!system.busy);
    const std::vector<std::string> device = log.Filter({"mci.command"});
    FUZZ_CHECK(device.size() >= 2);
    FUZZ_CHECK(device[device.size() - 2] == "mci.command stop");
    FUZZ_CHECK(device.back() == "mci.command close");
}

void RunOnce(std::string_view text, bool check) {
    Choices choices(text);
    testing::FakePlatform fake;
    AnsweringBoxes boxes{choices};
    EventfulSystem system{fake.log, choices};
    // The fake's own windows, device and state, with boxes and events that never run out.
    EngineContext ctx{fake.run, fake.startupArgument, fake.output, fake.picture, fake.device, boxes,
                      system,   fake.mainWindow};
    system.ctx = &ctx;
    system.startable = {"prog"};
    fake.picture.pictures = {{"/doc/wide.jpg", {12000, 3000}}, {"/doc/tall.png", {3000, 12000}}};
    fake.picture.undrawable = {"/doc/tall.png"};
    fake.device.tracks = 3;
    fake.device.unplayable = {"/doc/broken.wav"};
    fake.mainWindow.onClose = [] {};  // Exit answered Cancel: the run goes on
    fake.mainWindow.editorText = std::string(text);
    fake.run.checkMode = check;
    try {
        RunScript(ctx, text);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exception escaped: %s\n", error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "an exception escaped\n");
        std::abort();
    }
    CheckCleanedUp(fake.run, fake.output, fake.picture, fake.mainWindow, system, fake.log);
}

}  // namespace
}  // namespace corvelle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = corvelle::fuzz::Bytes(data, size);
    corvelle::fuzz::RunOnce(text, /*check=*/false);
    corvelle::fuzz::RunOnce(text, /*check=*/true);
    return 0;
}
