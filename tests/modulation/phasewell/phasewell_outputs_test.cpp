// Recorded outputs: every delay variant, with and without poly resets, on
// line sizes from 256 entries to the half-megabyte line, must keep giving
// these exact samples. A change to the loops or to the reset that alters a
// single bit of any output fails here.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "host.h"
#include "phasewell_pins.h"
#include "output_hash.h"

namespace {

using namespace phasewell;  // pin indices, which are the slot numbers too

constexpr int32_t kStaticTime = 0;
constexpr int32_t kModulatedTime = 1;
constexpr int32_t kSamples = 2;

// Integer-only signals, so that both targets feed the module the same bits.
float Noise(uint32_t n) {
    uint32_t x = n * 2654435761u + 0x9E3779B9u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(static_cast<int32_t>(x)) * 0x1p-31f;
}

// A triangle between low and high (raw pin values), period samples long.
std::function<float(uint32_t)> Triangle(uint32_t period, float low, float high) {
    return [=](uint32_t n) {
        const uint32_t p = n % period;
        const uint32_t half = period / 2;
        const float t = static_cast<float>(p < half ? p : period - p) / static_cast<float>(half);
        return low + (high - low) * t;
    };
}

struct Config {
    float sampleRate = 44100.0f;
    int32_t block = 64;
    int32_t maxDelay = 11;  // 256 entries at 44100 Hz
    int32_t mode = kStaticTime;
    std::function<float(uint32_t)> delay;  // streams when set
    float heldDelay = 0.0f;                // raw value otherwise
    std::function<float(uint32_t)> feedback;
    float heldFeedback = 0.0f;
    std::function<float(uint32_t)> damping;
    float heldDamping = 0.0f;
    int32_t monoMode = 0;
};

struct Case {
    const char* name;
    Config config;
    uint32_t length;
    std::function<void(host::ModuleInstance&)> events;  // gates and other changes, set before the run
    std::vector<uint32_t> wakes = {};  // clocks of DSPCMD_WAKE (block starts)
};

std::vector<float> Render(const Case& c) {
    const Config& s = c.config;
    host::Host h(s.sampleRate, s.block);
    host::ModuleInstance& m = h.Add("QV_Phasewell");
    m.StartDsp();
    m.SetInput(kTimeMode, kSamples);
    m.SetInput(kMode, s.mode);
    m.SetInput(kMaxDelay, s.maxDelay);
    m.SetInput(kMonoMode, s.monoMode);
    if (s.delay) m.SetStreamAt(0, kDelayTime, s.delay);
    else m.SetInput(kDelayTime, s.heldDelay);
    if (s.feedback) m.SetStreamAt(0, kFeedback, s.feedback);
    else m.SetInput(kFeedback, s.heldFeedback);
    if (s.damping) m.SetStreamAt(0, kDamping, s.damping);
    else m.SetInput(kDamping, s.heldDamping);
    m.SetStreamAt(0, kAudioIn, Noise);
    if (c.events) c.events(m);
    uint32_t clock = 0;
    for (uint32_t wake : c.wakes) {
        h.Run(wake - clock);
        m.Wake();
        clock = wake;
    }
    h.Run(c.length - clock);
    return m.Output(kDelayOut);
}

// Gates at these clocks with these values (positive ones reset with Mono Mode Off).
std::function<void(host::ModuleInstance&)> Gates(std::vector<std::pair<uint32_t, float>> gates) {
    return [gates](host::ModuleInstance& m) {
        for (const auto& [clock, value] : gates) m.SetInputAt(clock, kGate, value);
    };
}

const std::vector<std::pair<uint32_t, float>> kManyGates = {
    {100, 1.0f}, {130, 0.0f}, {131, 0.5f}, {500, 1.0f}, {505, 1.0f}, {900, -1.0f}, {1400, 1.0f}, {1401, 1.0f}};

Config Variant(int32_t mode, bool delayStreams, int feedback /*0 none, 1 held, 2 streams*/) {
    Config s;
    s.mode = mode;
    if (delayStreams) s.delay = Triangle(700, -5.0f, 60.0f);  // -50 to 600 samples: wraps both ways
    else s.heldDelay = mode == kStaticTime ? 20.0f : 13.25f;   // 200 or 132.5 samples
    if (feedback == 1) {
        s.heldFeedback = 0.7f;
        s.heldDamping = 0.3f;
    } else if (feedback == 2) {
        s.feedback = Triangle(300, -0.9f, 0.9f);
        s.damping = Triangle(170, 0.0f, 1.0f);
    }
    return s;
}

Config Large(int32_t mode, float delaySamples, float feedback) {
    Config s;
    s.maxDelay = 0;  // 524288 entries
    s.block = 512;
    s.mode = mode;
    s.heldDelay = delaySamples / 10.0f;
    s.heldFeedback = feedback;
    s.heldDamping = 0.25f;
    return s;
}

TEST(PhasewellOutputs, StayBitForBitAsRecorded) {
    const Case cases[] = {
        // The eight variants, no gate.
        {"static, streams", Variant(kStaticTime, false, 2), 2000, nullptr},
        {"static, fixed", Variant(kStaticTime, false, 1), 2000, nullptr},
        {"static, plain", Variant(kStaticTime, false, 0), 2000, nullptr},
        {"static, delay streams", Variant(kStaticTime, true, 1), 2000, nullptr},
        {"modulated, streams", Variant(kModulatedTime, true, 2), 2000, nullptr},
        {"modulated, fixed", Variant(kModulatedTime, true, 1), 2000, nullptr},
        {"modulated, plain", Variant(kModulatedTime, true, 0), 2000, nullptr},
        {"held, fixed", Variant(kModulatedTime, false, 1), 2000, nullptr},
        {"held, plain", Variant(kModulatedTime, false, 0), 2000, nullptr},
        // The same with gates: resets inside a block, several while the line
        // still holds old samples, a low gate between them.
        {"static, streams, gates", Variant(kStaticTime, false, 2), 2000, Gates(kManyGates)},
        {"static, fixed, gates", Variant(kStaticTime, false, 1), 2000, Gates(kManyGates)},
        {"static, plain, gates", Variant(kStaticTime, false, 0), 2000, Gates(kManyGates)},
        {"static, delay streams, gates", Variant(kStaticTime, true, 1), 2000, Gates(kManyGates)},
        {"modulated, streams, gates", Variant(kModulatedTime, true, 2), 2000, Gates(kManyGates)},
        {"modulated, fixed, gates", Variant(kModulatedTime, true, 1), 2000, Gates(kManyGates)},
        {"modulated, plain, gates", Variant(kModulatedTime, true, 0), 2000, Gates(kManyGates)},
        {"held, fixed, gates", Variant(kModulatedTime, false, 1), 2000, Gates(kManyGates)},
        {"held, plain, gates", Variant(kModulatedTime, false, 0), 2000, Gates(kManyGates)},
        // Odd block size: resets at block starts and ends.
        {"modulated, streams, 37-sample blocks",
         [] { Config s = Variant(kModulatedTime, true, 2); s.block = 37; return s; }(), 2000,
         Gates({{37, 1.0f}, {73, 1.0f}, {74, 1.0f}, {111, 1.0f}, {1000, 1.0f}})},
        // A reset at clock 0 and one at the very last sample.
        {"held, fixed, edge clocks", Variant(kModulatedTime, false, 1), 1024, Gates({{0, 1.0f}, {1023, 1.0f}})},
        // Mono Mode On: only the first gate after a wake resets.
        {"mono mode with wakes",
         [] { Config s = Variant(kModulatedTime, true, 1); s.monoMode = 1; return s; }(), 2048,
         [](host::ModuleInstance& m) {
             Gates(kManyGates)(m);
             m.SetInputAt(600, kGate, 0.0f);
         },
         {128, 512, 1408}},
        // Resets around a line rebuild and a switch off and on.
        {"reset, then max delay change", Variant(kModulatedTime, true, 2), 2000,
         [](host::ModuleInstance& m) {
             Gates({{200, 1.0f}, {300, 1.0f}})(m);
             m.SetInputAt(320, kMaxDelay, 10);  // 512 entries
             m.SetInputAt(900, kGate, 1.0f);
             m.SetInputAt(1200, kMaxDelay, 11);
         }},
        {"reset, then active off and on", Variant(kStaticTime, false, 1), 2000,
         [](host::ModuleInstance& m) {
             Gates({{200, 1.0f}, {700, 1.0f}})(m);
             m.SetInputAt(260, kActive, 0);
             m.SetInputAt(640, kActive, 1);
             m.SetInputAt(1100, kGate, 1.0f);
         }},
        {"gate while inactive", Variant(kModulatedTime, false, 1), 1500,
         [](host::ModuleInstance& m) {
             m.SetInputAt(300, kActive, 0);
             m.SetInputAt(400, kGate, 1.0f);
             m.SetInputAt(500, kActive, 1);
             m.SetInputAt(800, kGate, 1.0f);
         }},
        // Half a megabyte of line: long delays read old samples across a reset.
        {"large line, plain, 400000 samples", Large(kStaticTime, 400000.0f, 0.0f), 600000,
         Gates({{450000, 1.0f}})},
        {"large line, held, 300000.5 samples", Large(kModulatedTime, 300000.5f, 0.5f), 600000,
         Gates({{320000, 1.0f}, {320100, 1.0f}, {500000, 1.0f}})},
        {"large line, 96 kHz, modulated", [] { Config s = Large(kModulatedTime, 0.0f, 0.0f); s.sampleRate = 96000.0f;
                                                s.delay = Triangle(40000, 0.0f, 110000.0f); return s; }(),
         300000, Gates({{150000, 1.0f}, {150001, 1.0f}, {260000, 1.0f}})},
    };
    // Recorded from the module before the poly reset stopped clearing the whole line at once.
    const uint64_t recorded[] = {
        0x4e71462f91c34055ull,  // static, streams
        0x75b4d98c3c3a83bdull,  // static, fixed
        0x85ef98d6cc20bd73ull,  // static, plain
        0x336d8e2aea4735a2ull,  // static, delay streams
        0x2513907d535d6b55ull,  // modulated, streams
        0xd8ec43a0b8f6a13ull,  // modulated, fixed
        0xd87ccc893cb4ff1bull,  // modulated, plain
        0x483dd4dd5c69e2e8ull,  // held, fixed
        0x204734cc7abf8eaull,  // held, plain
        0x6629f9dd4cd20cb6ull,  // static, streams, gates
        0xe13e8144bf86327dull,  // static, fixed, gates
        0x4133119eaa729044ull,  // static, plain, gates
        0xbbe7154fc0f3a91ull,  // static, delay streams, gates
        0x5490d6edb6e17cccull,  // modulated, streams, gates
        0x830fcdd6aa8ab563ull,  // modulated, fixed, gates
        0x10c8d65c076693c9ull,  // modulated, plain, gates
        0xfa1d218a046f4289ull,  // held, fixed, gates
        0xfb2444a3d98b12f0ull,  // held, plain, gates
        0x726a51f5125f9fccull,  // modulated, streams, 37-sample blocks
        0x37835e4602c8f524ull,  // held, fixed, edge clocks
        0x247bb8ee20b01a83ull,  // mono mode with wakes
        0x8e4207c85db870d2ull,  // reset, then max delay change
        0x830f4b72ba4b64b7ull,  // reset, then active off and on
        0xb3d417a6423f4f86ull,  // gate while inactive
        0x4f83e73fd6e11755ull,  // large line, plain, 400000 samples
        0xdbe7ce00aa2ce763ull,  // large line, held, 300000.5 samples
        0xd8b5451b8b9de4dfull,  // large line, 96 kHz, modulated
    };
    ASSERT_EQ(std::size(recorded), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const uint64_t actual = test_support::HashOfSamples(Render(c));
        EXPECT_EQ(actual, recorded[i]) << c.name << ": 0x" << std::hex << actual << "ull";
    }
}

}  // namespace
