// Timing of a block-processing loop in nanoseconds per sample, best of
// several rounds so that other load on the machine counts least.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace bench {

// Calls run() (which processes samplesPerCall samples) for about the given
// time per round and returns the best round's nanoseconds per sample.
inline double NanosecondsPerSample(const std::function<void()>& run, int64_t samplesPerCall, int rounds = 5,
                                   double secondsPerRound = 0.2) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        int64_t samples = 0;
        const Clock::time_point start = Clock::now();
        Clock::time_point now = start;
        do {
            for (int i = 0; i < 16; ++i) run();
            samples += 16 * samplesPerCall;
            now = Clock::now();
        } while (std::chrono::duration<double>(now - start).count() < secondsPerRound);
        const double ns = std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(samples);
        if (ns < best) best = ns;
    }
    return best;
}

inline void PrintRow(const char* name, double ns, double referenceNs) {
    std::printf("%-40s %8.3f ns/sample   reference %8.3f ns/sample   ratio %5.2fx\n", name, ns, referenceNs,
                referenceNs > 0 ? ns / referenceNs : 0.0);
}

// Keeps the optimiser from dropping a result.
template <class T>
inline void KeepAlive(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace bench
