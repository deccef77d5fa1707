#pragma once

namespace corvelle::testing {

// A window manager (openbox) on this process's display, for the test programs that run their
// tests the way users have them: windows framed, activated and given the keyboard by the
// manager, asynchronously. Started before the QApplication, so that Qt sees the manager it
// talks to. Nothing is started when a manager already runs there.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False, with the reason on standard error, when no manager could be had.
    bool Start();

private:
    int pid_ = 0;
};

}  // namespace corvelle::testing
