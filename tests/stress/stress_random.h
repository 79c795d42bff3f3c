// The stress driver's random numbers: one small generator per case, seeded
// from the run's seed, the module and the case number, so that any case can
// be run again alone and does the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stress {

class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }

    uint64_t Next() {
        // splitmix64: good enough, and the same on every platform.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1 (n > 0).
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    int32_t Between(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(Next() % static_cast<uint64_t>(static_cast<int64_t>(high) - low + 1));
    }
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[Below(static_cast<uint32_t>(from.size()))];
    }

private:
    uint64_t m_state;
};

inline uint64_t CaseSeed(uint64_t seed, const std::string& module, uint32_t index) {
    uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : module) h = (h ^ c) * 1099511628211ull;
    return h ^ (static_cast<uint64_t>(index) << 32 | index);
}

}  // namespace stress
