#include "engine/show_timeline.h"

namespace corvelle {

namespace {

std::string TwoDigits(long long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string ClockText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + ":" + TwoDigits(seconds % 60);
    return std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60) + ":" +
           TwoDigits(seconds % 60);
}

}  // namespace corvelle
