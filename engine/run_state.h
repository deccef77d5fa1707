#pragma once
#include <cstdint>
#include <string>

namespace corvelle {

// The interpreter's program-wide state. Flags are bool where every behaviour stays the same.
struct RunState {
    std::string currentLine;
    std::int64_t lineNumber = 0;  // wide: scripts may have more than 32767 lines
    bool checkMode = false;
    std::string failStatus;
    std::int16_t tickCount = 0;
    std::int16_t tickTarget = 0;
    std::int16_t continueFlag = 0;
    std::int16_t lastAnswer = 0;
    bool soundPlaying = false;
    bool soundDone = false;
    bool runAllowed = false;
    bool checkBeforeRun = false;
    // Not part of the language: true while RunScript walks a text, so that the editor can keep
    // a second run from starting inside a wait.
    bool running = false;
    // Not part of the language: true while TIMER, PAUSE or WAITEOS waits, also for a line of the
    // Immediate window, so that closing the output window can end a wait its timer no longer
    // counts, and a run is not started inside it.
    bool waiting = false;
    // Not part of the language: the program was started to play one plain script, and ends when
    // its run ends, as it does for a protected script.
    bool playOnly = false;
};

inline constexpr const char* kFail = "FAIL";
inline constexpr const char* kOk = "OK";

}  // namespace corvelle
