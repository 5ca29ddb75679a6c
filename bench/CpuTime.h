#pragma once
// CPU time of this thread (user and system) spent in a function, which other work on the machine
// disturbs less than the wall clock.
#include <ctime>
#include <functional>

namespace lgbench {

inline double Seconds(const std::function<void()>& f) {
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    const double t0 = now();
    f();
    return now() - t0;
}

}  // namespace lgbench
