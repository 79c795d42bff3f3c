// The counter's random source: two 32-bit words stepped by an exclusive-or
// and an addition. Cheap enough to step once per process call.
#pragma once

#include <cstdint>

#include "float_to_int.h"

struct WordPairRandom {
    uint32_t a;
    uint32_t b;

    // One step; the value lies in [0, 1) (a read as signed, scaled, centred).
    double Next() {
        b ^= a;
        a += b;
        return static_cast<int32_t>(a) * (1.0 / 4294967296.0) + 0.5;
    }
};

// The low 32 bits of a product truncated toward zero, so that a seed of any
// size (or NaN) still gives defined words.
inline uint32_t SeedWord(double product) {
    return static_cast<uint32_t>(static_cast<uint64_t>(SaturatingTruncate64(product)));
}

// Words for a "Random Seed (ratio)" value. The index words scale two integer
// constants exactly; the humanise words scale single-precision constants in
// single precision.
inline WordPairRandom IndexWordsForSeed(float seed) {
    return WordPairRandom{SeedWord(4023233417.0 * seed), SeedWord(1931759638.0 * seed)};
}

inline WordPairRandom HumaniseWordsForSeed(float seed) {
    return WordPairRandom{SeedWord(2311957504.0f * seed), SeedWord(1160905088.0f * seed)};
}

constexpr WordPairRandom kStartupIndexWords{0xEFCDAB89u, 0x67453201u};
constexpr WordPairRandom kStartupHumaniseWords{0x89CDABEFu, 0x45320167u};
