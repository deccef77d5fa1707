/*
 * Starts openbox as a child process when the display has no manager yet, waits until it announces
 * itself and then until it frames a window. Both probes use one X connection that Start opens and
 * closes itself. The child's process id is kept so that the destructor ends a manager started here
 * and leaves one found running alone.
 */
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

// Openbox announces itself before its event loop runs, and a window mapped in between may never
// be managed (it stays unframed and never exposed). A window of our own is mapped until the
// manager frames it, which shows that it manages new windows.
bool ManagerFramesWindows(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen.root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    bool framed = false;
    // Up to 50 mappings, each watched for 20 polls of 10 ms: about ten seconds before giving up.
    for (int attempt = 0; attempt < 50 && !framed; ++attempt) {
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        for (int i = 0; i < 20 && !framed; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, probe), nullptr),
                &std::free);
            // A manager frames a window by giving it a new parent, so a parent other than the root
            // is the sign.
            framed = tree && tree->parent != screen.root;
        }
        // Mapping a mapped window does nothing, so it is unmapped first for the next attempt to
        // reach the manager as a new request.
        if (!framed) xcb_unmap_window(connection, probe);
    }
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return framed;
}

}  // namespace

bool WindowManager::Start() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through the connection's error state, and even a failed
    // connection has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        std::fprintf(stderr, "window manager: no X display to run it on\n");
        return false;
    }
    const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t root = screen.root;
    if (!ManagerRuns(connection, root)) {
        pid_ = fork();
        if (pid_ == 0) {
            // execlp returns only when it fails. _exit then ends the child without running the
            // exit handlers or flushing the stdio buffers it inherited; the parent notices by the
            // wait below running out.
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool up = false;
    // Up to 500 polls of 10 ms, about five seconds; a manager that already runs passes the first
    // without a sleep.
    for (int i = 0; i < 500 && !up; ++i) {
        up = ManagerRuns(connection, root);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool manages = up && ManagerFramesWindows(connection, screen);
    xcb_disconnect(connection);
    if (!up) std::fprintf(stderr, "window manager: openbox did not come up\n");
    if (up && !manages) std::fprintf(stderr, "window manager: openbox frames no window\n");
    return manages;
}

WindowManager::~WindowManager() {
    // The id is 0 when nothing was started and -1 when fork failed; kill would take either as a
    // whole group of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Blocks until the child has ended and collects it, so that no zombie stays behind.
    waitpid(pid_, nullptr, 0);
}

}  // namespace corvelle::testing
