#pragma once

namespace corvelle {

// What the program says, instead of Qt's abort, when no window system can be reached.
inline constexpr const char* kNoDisplayMessage =
    "corvelle: cannot open a display (set DISPLAY or QT_QPA_PLATFORM)\n";

// True when the environment names a window system for Qt: a platform of its own choice, an X
// display or a Wayland one.
bool DisplayNamed();

// True when the window system Qt will start on has real screens, whose size a picture fit can
// be judged against: not the offscreen or minimal platforms, and an X display only when its
// server answers.
bool RealScreenReachable();

// While it lives, a fatal message from Qt, which comes when its platform cannot start, ends the
// program with kNoDisplayMessage and the given status instead of an abort. Other messages pass
// on as before.
class DisplayFailureGuard {
public:
    explicit DisplayFailureGuard(int exitStatus);
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

}  // namespace corvelle
