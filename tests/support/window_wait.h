#pragma once

namespace corvelle::testing {

// How long a test waits for a window to be shown or activated. Qt's default of five seconds is
// too short for a loaded machine running many displays at once, or for a sanitized build.
inline constexpr int kWindowWaitMs = 30000;

}  // namespace corvelle::testing
