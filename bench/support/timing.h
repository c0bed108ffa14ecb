#pragma once
// The benchmarks' clocks: wall time of a call or since a moment, and CPU
// time of the process or of the calling thread (which other work on a busy
// machine disturbs less). Figures are seconds.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <utility>

namespace tav::bench {

using Clock = std::chrono::steady_clock;

// Wall time since t0.
inline double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Wall time of one call of f.
template <class F>
double Seconds(F&& f) {
    const Clock::time_point t0 = Clock::now();
    f();
    return SecondsSince(t0);
}

// CPU time used so far by the whole process, and by the calling thread.
inline double ProcessCpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
inline double ThreadCpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU time of the calling thread in one call of f.
template <class F>
double ThreadCpuSeconds(F&& f) {
    const double t0 = ThreadCpuNow();
    f();
    return ThreadCpuNow() - t0;
}

// The best wall times of `rounds` calls of each of the two sides of a
// ratio, taken in turn so that both meet the same moments of a busy
// machine (the slower runs measure the machine, not the code).
inline std::pair<double, double> BestOfBoth(int rounds, const std::function<void()>& work,
                                            const std::function<void()>& plain) {
    double a = 1e300, b = 1e300;
    for (int i = 0; i < rounds; ++i) {
        a = std::min(a, Seconds(work));
        b = std::min(b, Seconds(plain));
    }
    return {a, b};
}

} // namespace tav::bench
