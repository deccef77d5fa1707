#pragma once

namespace corvelle {

// True when an X server answers on the display DISPLAY names. Asked before Qt starts, so that a
// missing server is a choice to make instead of Qt's abort.
bool XDisplayReachable();

}  // namespace corvelle
