// QV_Phasewell: nanoseconds per sample of its eight delay variants against a
// minimal delay loop, and ten seconds of silence after an impulse, which must
// run as fast as the first second (no subnormal numbers in the filter).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_harness.h"
#include "host.h"
#include "process_call.h"

namespace {

enum : int32_t { kAudioIn = 0, kDelayTime = 1, kFeedback = 2, kDamping = 3, kOut = 4, kMode = 5, kTimeMode = 6 };
constexpr int32_t kSamples = 2;
constexpr int32_t kBlock = 1024;
constexpr float kSampleRate = 44100.0f;
constexpr float kDelaySamples = 100.0f;
constexpr uint32_t kLineSize = 131072;  // "Max Delay(s)" index 2 at 44100 Hz

struct Variant {
    const char* name;
    int32_t mode;  // 0 Static Time, 1 Modulated Time
    bool delayStreams, feedbackStreams, dampingStreams;
    float feedback;
};
const Variant kVariants[] = {
    {"ProcessStaticStreams", 0, false, true, true, 0.5f},
    {"ProcessStaticFixed", 0, false, false, false, 0.5f},
    {"ProcessStaticPlain", 0, false, false, false, 0.0f},
    {"ProcessModulatedStreams", 1, true, true, true, 0.5f},
    {"ProcessModulatedFixed", 1, true, false, false, 0.5f},
    {"ProcessModulatedPlain", 1, true, false, false, 0.0f},
    {"ProcessHeldFixed", 1, false, false, false, 0.5f},
    {"ProcessHeldPlain", 1, false, false, false, 0.0f},
};

uint32_t g_noise = 0x12345678u;
float Noise() {
    g_noise ^= g_noise << 13;
    g_noise ^= g_noise >> 17;
    g_noise ^= g_noise << 5;
    return static_cast<float>(g_noise) / 4294967296.0f - 0.5f;
}

// One started all-pass whose process function the benchmark calls directly
// on the host's pin buffers.
class Allpass {
public:
    Allpass(const Variant& v, float damping) : m_host(kSampleRate, kBlock), m_module(m_host.Add("QV_Phasewell")) {
        m_module.StartDsp();
        m_module.SetInput(kTimeMode, kSamples);
        m_module.SetInput(kMode, v.mode);
        m_module.SetInput(kDelayTime, kDelaySamples / 10.0f, v.delayStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_module.SetInput(kFeedback, v.feedback, v.feedbackStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_module.SetInput(kDamping, damping, v.dampingStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_host.Run(0);
        if (v.delayStreams) {
            float* delay = m_module.Buffer(kDelayTime);
            for (int32_t n = 0; n < kBlock; ++n)
                delay[n] = (kDelaySamples + 3.0f * std::sin(static_cast<float>(n) * 0.01f)) / 10.0f;
        }
    }
    float* In() { return m_module.Buffer(kAudioIn); }
    const float* Out() { return m_module.Buffer(kOut); }
    void Process() { host::CallProcessDirect(m_module.Dsp(), 0, kBlock); }

private:
    host::Host m_host;
    host::ModuleInstance& m_module;
};

// The least a delay can do per sample: one line write, one read, one multiply-add.
class ReferenceLoop {
public:
    ReferenceLoop() : m_line(kLineSize, 0.0f), m_in(kBlock), m_out(kBlock) {
        for (float& x : m_in) x = Noise();
    }
    void Process() {
        const uint32_t mask = kLineSize - 1;
        const uint32_t delay = static_cast<uint32_t>(kDelaySamples);
        uint32_t w = m_write;
        for (int32_t n = 0; n < kBlock; ++n) {
            w &= mask;
            m_line[w] = m_in[n];
            m_out[n] = m_line[(w + delay) & mask] * 0.5f + m_in[n];
            --w;
        }
        m_write = w;
        bench::KeepAlive(m_out[0]);
    }

private:
    std::vector<float> m_line, m_in, m_out;
    uint32_t m_write = 0;
};

// What a subnormal filter state costs on this machine: the damping step
// z = v - (v - z) d without any flushing, once on normal and once on
// subnormal numbers.
double DampingStepNanoseconds(float v, float start) {
    float z = start;
    return bench::NanosecondsPerSample(
        [&z, v] {
            for (int32_t n = 0; n < kBlock; ++n) z = v - (v - z) * 0.99f;
            bench::KeepAlive(z);
        },
        kBlock);
}

// Ten seconds after an impulse, in blocks; per second the best of several
// runs, in nanoseconds per sample.
std::vector<double> SilenceAfterImpulse(const Variant& v, float damping, float* loudestAtEnd) {
    constexpr int32_t kSeconds = 10;
    constexpr int32_t kBlocksPerSecond = static_cast<int32_t>(kSampleRate) / kBlock;
    constexpr int kRuns = 7;
    std::vector<double> best(kSeconds, 1e300);
    *loudestAtEnd = 0.0f;
    for (int run = 0; run < kRuns; ++run) {
        Allpass a(v, damping);
        float* in = a.In();
        std::fill(in, in + kBlock, 0.0f);
        in[0] = 1.0f;
        a.Process();
        in[0] = 0.0f;
        for (int32_t second = 0; second < kSeconds; ++second) {
            const auto start = std::chrono::steady_clock::now();
            for (int32_t b = 0; b < kBlocksPerSecond; ++b) a.Process();
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            best[second] = std::min(best[second], ns / (kBlocksPerSecond * kBlock));
        }
        const float* out = a.Out();
        for (int32_t n = 0; n < kBlock; ++n) *loudestAtEnd = std::max(*loudestAtEnd, std::fabs(out[n]));
    }
    return best;
}

double BusyNanoseconds(const Variant& v, float damping) {
    Allpass a(v, damping);
    float* in = a.In();
    for (int32_t n = 0; n < kBlock; ++n) in[n] = Noise();
    return bench::NanosecondsPerSample([&a] { a.Process(); }, kBlock);
}

}  // namespace

int main() {
    ReferenceLoop reference;
    const double referenceNs = bench::NanosecondsPerSample([&reference] { reference.Process(); }, kBlock);

    std::printf("Delay variants on noise, %g-sample delay, feedback 0.5, damping 0.5, blocks of %d:\n",
                kDelaySamples, kBlock);
    for (const Variant& v : kVariants) bench::PrintRow(v.name, BusyNanoseconds(v, 0.5f), referenceNs);

    const double normalNs = DampingStepNanoseconds(1.0f, 0.5f);
    const double subnormalNs = DampingStepNanoseconds(0.0f, 1e-40f);
    std::printf("\nUnflushed damping step on this machine: normal %.3f ns, subnormal %.3f ns (%.1fx)\n", normalNs,
                subnormalNs, subnormalNs / normalNs);

    // Feedback 0.4 lets the loop die out completely; then the damping state
    // alone decays towards 0, through the subnormal range unless flushed.
    // The silent seconds must cost no more than the same variant on noise.
    std::printf("\nTen seconds of silence after an impulse, feedback 0.4, damping 0.99 (ns/sample):\n");
    bool anySlowdown = false;
    for (const Variant& v : kVariants) {
        if (v.feedback == 0.0f) continue;  // no filter in the plain variants
        Variant quiet = v;
        quiet.feedback = 0.4f;
        const double busy = BusyNanoseconds(quiet, 0.99f);
        float loudest = 0.0f;
        const std::vector<double> seconds = SilenceAfterImpulse(quiet, 0.99f, &loudest);
        const double worst = *std::max_element(seconds.begin(), seconds.end());
        const double ratio = worst / busy;
        std::printf("%-26s on noise %7.3f  silence: first second %7.3f  last %7.3f  worst %7.3f  worst/noise %5.2fx"
                    "  last |out| %g\n",
                    v.name, busy, seconds.front(), seconds.back(), worst, ratio, loudest);
        if (ratio > 1.5) anySlowdown = true;
    }
    std::printf("%s\n", anySlowdown ? "RESULT: slowdown in silence" : "RESULT: no slowdown in silence");
    return 0;
}
