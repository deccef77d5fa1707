/*
 * Judges from environment variables, and from whether an X server answers, if a window system is
 * named and has real screens. A guard puts its own message handler in Qt for as long as it lives.
 * Handler and guard share two file-level variables, so only one guard may live at a time.
 */
#include "app/display_check.h"

#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display_probe.h"

namespace corvelle {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Qt's message handler is one function for the whole program, so what it needs lives here.
QtMessageHandler previousHandler = nullptr;
int guardedStatus = 1;

void EndWithoutADisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    // _exit does not flush stdio buffers, so anything already printed would be lost without this.
    std::fflush(stdout);
    std::fputs(kNoDisplayMessage, stderr);
    std::fflush(stderr);
    ::_exit(guardedStatus);
}

}  // namespace

bool DisplayNamed() {
    return !Environment("QT_QPA_PLATFORM").empty() || !Environment("DISPLAY").empty() ||
           !Environment("WAYLAND_DISPLAY").empty();
}

bool RealScreenReachable() {
    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        // Prefixes are compared because Qt allows options after the name, as in "xcb:option".
        // "wayland" is accepted without a probe.
        if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return false;
        return !platform.starts_with("xcb") || XDisplayReachable();
    }
    return XDisplayReachable() || !Environment("WAYLAND_DISPLAY").empty();
}

DisplayFailureGuard::DisplayFailureGuard(int exitStatus) {
    guardedStatus = exitStatus;
    previousHandler = qInstallMessageHandler(EndWithoutADisplay);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(previousHandler);
}

}  // namespace corvelle
