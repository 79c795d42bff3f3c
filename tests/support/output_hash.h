// FNV-1a over bytes in memory order: what the recorded-output tests keep of a
// run, so that a change to one bit of any output changes the hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

struct OutputHash {
    static constexpr uint64_t kOffset = 14695981039346656037ull;
    uint64_t h = kOffset;

    OutputHash() = default;
    // Another starting value: tables recorded from one keep it.
    explicit OutputHash(uint64_t start) : h(start) {}

    void Add(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t k = 0; k < size; ++k) {
            h ^= p[k];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
};

inline uint64_t HashOfSamples(const std::vector<float>& samples) {
    OutputHash hash;
    hash.Add(samples.data(), samples.size() * sizeof(float));
    return hash.h;
}

}  // namespace test_support
