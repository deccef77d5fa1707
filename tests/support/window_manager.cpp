#include "tests/support/window_manager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace corvelle::testing {

namespace {

// A manager announces itself with _NET_SUPPORTING_WM_CHECK on the root window once it manages.
bool ManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName),
                              nullptr),
        &std::free);
    if (!atom) return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    return property && xcb_get_property_value_length(property.get()) > 0;
}

}  // namespace

bool WindowManager::Start() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        std::fprintf(stderr, "window manager: no X display to run it on\n");
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!ManagerRuns(connection, root)) {
        pid_ = fork();
        if (pid_ == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool up = false;
    for (int i = 0; i < 500 && !up; ++i) {
        up = ManagerRuns(connection, root);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_disconnect(connection);
    if (!up) std::fprintf(stderr, "window manager: openbox did not come up\n");
    return up;
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace corvelle::testing
