// The poly reset against a model whose line really is cleared at every reset:
// random gates (several while old samples are still in the line), random
// delays reaching anywhere in the line and past both of its ends, interpolation
// neighbours across the line's end, "Max Delay(s)" changes that rebuild the
// line, on several block sizes. The module must give the model's samples bit
// for bit, whatever it does to avoid clearing the whole line at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host.h"
#include "allpass_math.h"
#include "phasewell_pins.h"

namespace {

using namespace phasewell;  // pin indices, which are the slot numbers too

constexpr int32_t kStaticTime = 0;
constexpr int32_t kModulatedTime = 1;
constexpr int32_t kSamples = 2;
constexpr float kSampleFactor = 10.0f;  // samples per raw "Delay Time" unit in Samples mode

// Entries of the line for a "Max Delay(s)" index at 44100 Hz.
uint32_t LineSize(int32_t maxDelay) { return uint32_t{1} << (19 - maxDelay); }

// Integer-only hash noise, the same bits on both targets.
uint32_t Hash(uint32_t n, uint32_t seed) {
    uint32_t x = n * 2654435761u + seed * 0x9E3779B9u + 0x7F4A7C15u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    x *= 3266489917u;
    x ^= x >> 16;
    return x;
}
float Signed(uint32_t bits) { return static_cast<float>(static_cast<int32_t>(bits)) * 0x1p-31f; }
float Unit(uint32_t bits) { return static_cast<float>(bits >> 8) * 0x1p-24f; }

struct Scenario {
    std::string name;
    int32_t mode;
    bool feedback;  // feedback and damping stream; none otherwise
    int32_t block;
    uint32_t length;
    uint32_t seed;
    std::map<uint32_t, float> gates;            // clock -> gate value
    std::map<uint32_t, int32_t> maxDelayAt;     // clock -> new "Max Delay(s)"
    int32_t maxDelay;                           // at the start
};

// Raw "Delay Time" at a clock: mostly anywhere in the largest line the case
// uses and a little past both ends, sometimes exactly the line's last entry
// (its interpolation neighbour is the sample just written), sometimes 0.
float DelayRaw(const Scenario& s, uint32_t clock, uint32_t reach) {
    const uint32_t h = Hash(clock, s.seed);
    const uint32_t kind = h & 7u;
    float samples;
    if (kind == 0) samples = static_cast<float>(reach - 1);
    else if (kind == 1) samples = 0.0f;
    else if (kind == 2) samples = static_cast<float>(reach - 1) + 0.5f;
    else samples = Unit(Hash(clock, s.seed + 1)) * static_cast<float>(reach + 8) - 4.0f;
    return samples / kSampleFactor;
}
float FeedbackRaw(const Scenario& s, uint32_t clock) { return Signed(Hash(clock, s.seed + 2)) * 0.95f; }
float DampingRaw(const Scenario& s, uint32_t clock) { return Unit(Hash(clock, s.seed + 3)); }
float Input(const Scenario& s, uint32_t clock) { return Signed(Hash(clock, s.seed + 4)); }

// The all-pass with a line that every reset really clears.
std::vector<float> Model(const Scenario& s, uint32_t reach) {
    std::vector<float> line(LineSize(s.maxDelay), 0.0f);
    int32_t maxDelay = s.maxDelay;
    uint32_t w = 0;
    float z = 0.0f;
    uint32_t callDelay = 0;
    std::set<uint32_t> callStarts;  // the host splits its calls at every event of the module
    for (uint32_t c = 0; c < s.length; c += static_cast<uint32_t>(s.block)) callStarts.insert(c);
    for (const auto& gate : s.gates) callStarts.insert(gate.first);
    for (const auto& change : s.maxDelayAt) callStarts.insert(change.first);

    std::vector<float> out(s.length);
    for (uint32_t n = 0; n < s.length; ++n) {
        const auto change = s.maxDelayAt.find(n);
        if (change != s.maxDelayAt.end() && change->second != maxDelay) {  // the same size keeps its line
            maxDelay = change->second;
            line.assign(LineSize(maxDelay), 0.0f);
            w = 0;
        }
        const auto gate = s.gates.find(n);
        if (gate != s.gates.end() && gate->second > 0.0f) {
            std::fill(line.begin(), line.end(), 0.0f);
            z = 0.0f;
        }
        const uint32_t mask = static_cast<uint32_t>(line.size()) - 1u;
        if (callStarts.count(n) != 0)
            callDelay = allpass::SplitDelay(DelayRaw(s, n, reach) * kSampleFactor).whole;

        w &= mask;
        const float x = Input(s, n);
        line[w] = x;
        float v;
        if (s.mode == kStaticTime) {
            v = line[(w + callDelay) & mask];
        } else {
            const allpass::DelaySplit split = allpass::SplitDelay(DelayRaw(s, n, reach) * kSampleFactor);
            const float a = line[(w + split.whole) & mask];
            const float b = line[(w + split.whole + 1u) & mask];
            v = a + split.fraction * (b - a);
        }
        if (s.feedback) {
            const float g = FeedbackRaw(s, n);
            z = allpass::Damp(v, z, DampingRaw(s, n));
            const float written = allpass::GuardSmall(z * g) + x;
            line[w] = written;
            out[n] = v - written * g;
        } else {
            out[n] = v;
        }
        --w;
    }
    return out;
}

std::vector<float> Module(const Scenario& s, uint32_t reach) {
    host::Host h(44100.0f, s.block);
    host::ModuleInstance& m = h.Add("QV_Phasewell");
    m.StartDsp();
    m.SetInput(kTimeMode, kSamples);
    m.SetInput(kMode, s.mode);
    m.SetInput(kMaxDelay, s.maxDelay);
    m.SetStreamAt(0, kDelayTime, [&s, reach](uint32_t clock) { return DelayRaw(s, clock, reach); });
    if (s.feedback) {
        m.SetStreamAt(0, kFeedback, [&s](uint32_t clock) { return FeedbackRaw(s, clock); });
        m.SetStreamAt(0, kDamping, [&s](uint32_t clock) { return DampingRaw(s, clock); });
    } else {
        m.SetInput(kFeedback, 0.0);
    }
    m.SetStreamAt(0, kAudioIn, [&s](uint32_t clock) { return Input(s, clock); });
    for (const auto& [clock, value] : s.maxDelayAt) m.SetInputAt(clock, kMaxDelay, value);
    for (const auto& [clock, value] : s.gates) m.SetInputAt(clock, kGate, value);
    h.Run(s.length);
    return m.Output(kDelayOut);
}

// Gates at random clocks: bursts a few samples apart (a reset while the last
// one's old samples are still there), spread ones, some at or below zero.
std::map<uint32_t, float> RandomGates(std::mt19937& random, uint32_t length, int count) {
    std::map<uint32_t, float> gates;
    uint32_t clock = random() % 300u;
    for (int i = 0; i < count && clock < length; ++i) {
        const uint32_t kind = random() % 8u;
        gates[clock] = kind == 0 ? 0.0f : kind == 1 ? -1.0f : 0.25f + static_cast<float>(random() % 4u);
        clock += (random() % 4u == 0) ? 1u + random() % 16u : 50u + random() % (length / 8u);
    }
    return gates;
}

TEST(PhasewellResetModel, EveryReadAfterAResetMatchesAReallyClearedLine) {
    std::mt19937 random(20270101u);
    std::vector<Scenario> scenarios;
    const int32_t blocks[] = {64, 1, 37, 512};
    const int32_t modes[] = {kModulatedTime, kStaticTime};
    uint32_t seed = 1;
    for (int32_t mode : modes) {
        for (bool feedback : {true, false}) {
            for (int32_t block : blocks) {
                for (int32_t maxDelay : {7, 9, 11}) {  // 4096, 1024, 256 entries
                    Scenario s;
                    s.mode = mode;
                    s.feedback = feedback;
                    s.block = block;
                    s.maxDelay = maxDelay;
                    s.length = 6 * LineSize(maxDelay) + 1000;
                    s.seed = seed++;
                    s.gates = RandomGates(random, s.length, 40);
                    s.name = std::string(mode == kStaticTime ? "static" : "modulated") +
                             (feedback ? ", feedback" : ", plain") + ", block " + std::to_string(block) +
                             ", max delay " + std::to_string(maxDelay);
                    scenarios.push_back(s);
                }
            }
        }
    }
    // Rebuilds while entries are stale: to a larger line, back, and to the same size.
    for (int32_t mode : modes) {
        Scenario s;
        s.mode = mode;
        s.feedback = true;
        s.block = 64;
        s.maxDelay = 9;
        s.length = 20000;
        s.seed = seed++;
        s.gates = {{1500, 1.0f}, {1510, 1.0f}, {5000, 1.0f}, {5001, 1.0f}, {9000, 1.0f}, {13000, 1.0f}};
        s.maxDelayAt = {{1600, 7}, {5100, 9}, {9050, 9}, {13001, 8}};
        s.name = std::string(mode == kStaticTime ? "static" : "modulated") + ", rebuilds while stale";
        scenarios.push_back(s);
    }

    for (const Scenario& s : scenarios) {
        uint32_t reach = LineSize(s.maxDelay);
        for (const auto& change : s.maxDelayAt) reach = std::max(reach, LineSize(change.second));
        const std::vector<float> expected = Model(s, reach);
        const std::vector<float> actual = Module(s, reach);
        ASSERT_GE(actual.size(), expected.size()) << s.name;
        size_t mismatches = 0, first = 0;
        for (size_t n = 0; n < expected.size(); ++n) {
            if (std::memcmp(&actual[n], &expected[n], sizeof(float)) != 0 && mismatches++ == 0) first = n;
        }
        EXPECT_EQ(mismatches, 0u) << s.name << ": first at sample " << first << ", module " << actual[first]
                                  << ", model " << expected[first];
    }
}

}  // namespace
