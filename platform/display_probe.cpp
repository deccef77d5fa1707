/*
 * Finds out whether an X server answers by connecting to it and hanging up at once.
 */
#include "platform/display_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace corvelle {

bool XDisplayReachable() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns a connection object even when it fails, so it is released either way.
    xcb_disconnect(connection);
    return reachable;
}

}  // namespace corvelle
