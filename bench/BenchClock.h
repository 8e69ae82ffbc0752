// Timing helpers of the benchmarks: each figure is printed beside a baseline
// measured in the same run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

// Keeps the optimiser from dropping work whose result is not used.
inline void Touch(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

// Seconds per call of `work`, over at least `minimum` seconds.
template <class Work> double SecondsPerCall(Work&& work, double minimum = 0.25) {
    using Clock = std::chrono::steady_clock;
    work(); // warm up
    long calls = 0;
    long batch = 1;
    auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < minimum) {
        for (long i = 0; i < batch; ++i)
            work();
        calls += batch;
        batch *= 2;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed / static_cast<double>(calls);
}

// memcpy of `bytes` bytes: the baseline of a figure.
inline double MemcpySeconds(size_t bytes) {
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    return SecondsPerCall([&] {
        std::memcpy(to.data(), from.data(), bytes);
        Touch(to.data());
        Touch(from.data());
    });
}

// One line: the operation's rate beside memcpy of the same byte count.
inline void Report(const char* name, size_t bytes, double seconds, double baseline) {
    std::printf("%-44s %8zu bytes %10.1f MB/s   memcpy %10.1f MB/s   ratio %7.1f\n", name, bytes,
                static_cast<double>(bytes) / seconds / 1e6, static_cast<double>(bytes) / baseline / 1e6,
                seconds / baseline);
}

} // namespace bench
