#pragma once
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace corvelle::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Best of n runs of fn, in seconds: the figure least disturbed by a noisy machine.
inline double BestOf(int n, const std::function<double()>& fn) {
    double best = 1e300;
    for (int i = 0; i < n; ++i) best = std::min(best, fn());
    return best;
}

// CPU time the whole process has used so far, every thread included.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Nanoseconds, as Qt's clocks give them, in milliseconds.
inline double Ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Time(const std::function<void()>& fn) {
    const auto start = Clock::now();
    fn();
    return Seconds(Clock::now() - start);
}

// Bytes the heap holds in use now, large blocks mapped on their own included.
inline double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// "OK" when value is within limit, "OVER" when not.
inline const char* LimitVerdict(double value, double limit) {
    return value <= limit ? "OK" : "OVER";
}

// A ratio against its limit, as every benchmark prints one: "1.23 (limit 1.50) OK".
inline void PrintRatio(const char* what, double ratio, double limit) {
    std::printf("%s %.2f (limit %.2f) %s\n", what, ratio, limit, LimitVerdict(ratio, limit));
}

inline void Report(const char* what, double measured, double baseline, double limit) {
    const double ratio = measured / baseline;
    std::printf("%-58s %8.1f ms vs baseline %8.1f ms  ratio %.2f (limit %.2f) %s\n", what,
                measured * 1e3, baseline * 1e3, ratio, limit, LimitVerdict(ratio, limit));
}

}  // namespace corvelle::bench
