#pragma once
#include <string>

namespace corvelle {

// A time as a show's clock reads it: "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(long long seconds);

}  // namespace corvelle
