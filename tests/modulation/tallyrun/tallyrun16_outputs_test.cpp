// Recorded reports: every counting mode over pulse trains with edges at block
// boundaries, runs of highs and lows, -0.0, subnormals and NaN bit patterns,
// with delay, humanise and both groove modes, must keep giving these exact
// host requests (report clocks, indices, sleeps).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "host.h"
#include "tallyrun16_pins.h"
#include "output_hash.h"

namespace {

using namespace tallyrun;  // pin indices, which are the slot numbers too

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Integer-only pulse trains, the same bits on both targets.
uint32_t Mix(uint32_t n) {
    uint32_t x = n * 2654435761u + 0x7F4A7C15u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    return x;
}

// Highs and lows of random lengths, the values drawn from every kind of bits.
float Ragged(uint32_t n) {
    const uint32_t run = Mix(n / 7u + (n >> 5));
    const uint32_t kinds[] = {0x3F800000u, 0x00000000u, 0x80000000u, 0x00000001u, 0x7FC00000u,
                              0xFFC00000u, 0xBF800000u, 0x00800000u, 0x7F800000u, 0x807FFFFFu};
    return FromBits(kinds[(run ^ Mix(n)) % 10u]);
}

float Square(uint32_t n) { return n % 37u < 18u ? 1.0f : -1.0f; }
float EveryThird(uint32_t n) { return n % 3u == 0 ? 1.0f : 0.0f; }
float EveryOther(uint32_t n) { return n % 2u == 0 ? 0.5f : -0.0f; }

struct Case {
    const char* name;
    int32_t mode;
    std::function<float(uint32_t)> pulse;
    int32_t block;
    std::vector<std::pair<int32_t, double>> settings;
};

uint64_t Record(const Case& c) {
    host::Host h(48000.0f, c.block);
    host::ModuleInstance& m = h.Add("QV_Tallyrun16");
    m.StartDsp();
    m.SetInput(kStart, 2);
    m.SetInput(kEnd, 7);
    m.SetInput(kStep, 2);
    for (const auto& [slot, value] : c.settings) m.SetInput(slot, value);
    m.SetInput(kMode, c.mode);
    m.SetInput(kActive, 1);
    m.SetStreamAt(0, kPulseIn, c.pulse);
    h.Run(3000);
    // The pulse input goes static: the counter counts down to sleep.
    m.SetInputAt(3000, kPulseIn, 0.0);
    h.Run(1000);
    test_support::OutputHash hash;
    for (const host::Request& r : m.DspRequests()) {
        hash.Add(static_cast<uint32_t>(r.opcode));
        hash.Add(static_cast<uint32_t>(r.index));
        hash.Add(static_cast<uint32_t>(r.value));
        hash.Add(r.clock);
    }
    for (const host::StatusReport& s : m.Statuses()) {
        hash.Add(s.clock);
        hash.Add(s.requestClock);
        hash.Add(s.valueBits);
    }
    return hash.h;
}

TEST(Tallyrun16Outputs, StayAsRecorded) {
    const std::vector<std::pair<int32_t, double>> plain = {};
    const std::vector<std::pair<int32_t, double>> late = {{kDelay, 3.0}, {kHumanise, 2.5}, {kRandomSeed, 0.37}};
    const std::vector<std::pair<int32_t, double>> sequence = {
        {kGrooveMode, 0}, {kFirstShift + 1, 0.25}, {kFirstShift + 4, 0.5}, {kHumanise, 1.0}};
    const std::vector<std::pair<int32_t, double>> clock = {
        {kGrooveMode, 1}, {kGrooveWrap, 4}, {kFirstShift, 0.1}, {kFirstShift + 2, 0.3}, {kDelay, 0.5}};
    const Case cases[] = {
        {"forward, ragged", 0, Ragged, 64, plain},
        {"back, ragged, late", 1, Ragged, 64, late},
        {"fwd+back, square, 37-sample blocks", 2, Square, 37, sequence},
        {"back+fwd, every third", 3, EveryThird, 64, clock},
        {"random, ragged, late", 4, Ragged, 100, late},
        {"fwd+back2, every other, -0.0 lows", 5, EveryOther, 16, sequence},
        {"back+fwd2, ragged, groove clock", 6, Ragged, 1, clock},
        {"forward, square, one-sample blocks", 0, Square, 1, late},
        {"random, every other, groove sequence", 4, EveryOther, 512, sequence},
    };
    // Recorded from the counter before its edge scan was split from the edge handling.
    const uint64_t recorded[] = {
        0x635e410d5f4880f4ull,  // forward, ragged
        0xe030178b383f3d29ull,  // back, ragged, late
        0xccbf0c85217f0eebull,  // fwd+back, square, 37-sample blocks
        0xc0297406417cb990ull,  // back+fwd, every third
        0x7c037e9a9a478813ull,  // random, ragged, late
        0x9140811e232c8ba1ull,  // fwd+back2, every other, -0.0 lows
        0xe2c961d5d2198c1eull,  // back+fwd2, ragged, groove clock
        0x412ae2a3c2a8578bull,  // forward, square, one-sample blocks
        0x2203d3f03b77a0b8ull,  // random, every other, groove sequence
    };
    ASSERT_EQ(std::size(recorded), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint64_t actual = Record(cases[i]);
        EXPECT_EQ(actual, recorded[i]) << cases[i].name << ": 0x" << std::hex << actual << "ull";
    }
}

}  // namespace
