// Measuring a block-processing loop and printing one row per benchmark.
//
// Two units, chosen by how the benchmark runs:
//   time          nanoseconds, best of several rounds so that other load on
//                 the machine counts least (bash scripts/bench.sh)
//   instructions  instructions executed, counted by valgrind's callgrind:
//                 stable on a shared machine where timings drift
//                 (bash scripts/bench.sh --instructions)
// A benchmark measures with PerSample (or PerCall) and prints each result
// with PrintRow against its reference loop and its goal, so that both modes
// print the same rows.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#if !defined(_WIN32) && __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QV_BENCH_HAS_CALLGRIND 1
#else
#define QV_BENCH_HAS_CALLGRIND 0
#endif

namespace bench {

// Set by scripts/bench.sh --instructions: the file name callgrind writes its
// dumps to, each as "<name>.<dump number>".
inline const char* CallgrindOutput() { return std::getenv("QV_BENCH_CALLGRIND_OUT"); }

inline bool CountsInstructions() {
#if QV_BENCH_HAS_CALLGRIND
    static const bool counts = RUNNING_ON_VALGRIND && CallgrindOutput() != nullptr;
    return counts;
#else
    return false;
#endif
}

// "ns" or "instr": the unit of every cost this run measures.
inline const char* Unit() { return CountsInstructions() ? "instr" : "ns"; }

#if QV_BENCH_HAS_CALLGRIND
// Instructions of calls runs of run(), read back from the dump callgrind
// writes for them (the dump's "summary:" line).
inline double CountInstructions(const std::function<void()>& run, int calls) {
    static int dumps = 0;
    run();  // lazy binding and first-touch work stay out of the count
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < calls; ++i) run();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("bench");
    CALLGRIND_STOP_INSTRUMENTATION;
    const std::string dump = std::string(CallgrindOutput()) + "." + std::to_string(++dumps);
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr);
    std::fprintf(stderr, "bench: no summary in %s\n", dump.c_str());
    std::exit(1);
}
#endif

// Cost per sample of run(), which processes samplesPerCall samples: in time
// mode the best round of calls for about secondsPerRound each, in
// instruction mode the instructions of 16 calls.
inline double PerSample(const std::function<void()>& run, int64_t samplesPerCall, int rounds = 5,
                        double secondsPerRound = 0.2) {
    constexpr int kCallsPerStep = 16;
#if QV_BENCH_HAS_CALLGRIND
    if (CountsInstructions())
        return CountInstructions(run, kCallsPerStep) / static_cast<double>(kCallsPerStep * samplesPerCall);
#endif
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        int64_t samples = 0;
        const Clock::time_point start = Clock::now();
        Clock::time_point now = start;
        do {
            for (int i = 0; i < kCallsPerStep; ++i) run();
            samples += kCallsPerStep * samplesPerCall;
            now = Clock::now();
        } while (std::chrono::duration<double>(now - start).count() < secondsPerRound);
        const double ns = std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(samples);
        if (ns < best) best = ns;
    }
    return best;
}

// Cost of one call of run(), for work that is not per sample.
inline double PerCall(const std::function<void()>& run) { return PerSample(run, 1); }

// The row of one benchmark: its cost, its reference's, their ratio and the
// goal for that ratio (at most goal times the reference). per names what a
// cost is counted for.
inline void PrintRow(const char* name, double cost, double reference, double goal, const char* per = "sample") {
    const double ratio = reference > 0 ? cost / reference : 0.0;
    std::printf("%-44s %10.3f %s/%s   reference %10.3f   ratio %5.2fx   goal <= %.2fx  %s\n", name, cost, Unit(), per,
                reference, ratio, goal, ratio <= goal ? "ok" : "MISSED");
}

// A row whose reference is no goal to meet (e.g. only reading the file).
inline void PrintRow(const char* name, double cost, double reference) {
    std::printf("%-44s %10.3f %s/sample   reference %10.3f   ratio %5.2fx   (no goal)\n", name, cost, Unit(), reference,
                reference > 0 ? cost / reference : 0.0);
}

// Keeps the optimiser from dropping a result.
template <class T>
inline void KeepAlive(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace bench
