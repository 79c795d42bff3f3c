// QV_Phasewell:
// - each of its eight delay variants against a hand-written loop doing the
//   same arithmetic at the same precision (line write, whole or interpolated
//   read, damping with its subnormal flush, the small-value guard, feedback),
//   checked to give the same output bits;
// - a poly reset on the largest line against one processed 64-sample block,
//   and a block while the line still holds samples from before the reset;
// - silence long after an impulse against the same variant on noise (no
//   slowdown from subnormal numbers in the filter).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_harness.h"
#include "host.h"
#include "process_call.h"

namespace {

enum : int32_t {
    kAudioIn = 0,
    kDelayTime = 1,
    kFeedback = 2,
    kDamping = 3,
    kOut = 4,
    kMode = 5,
    kTimeMode = 6,
    kMaxDelay = 8,
    kGate = 10,
};
constexpr int32_t kSamples = 2;
constexpr float kSamplesFactor = 10.0f;  // "Time Mode" Samples: samples per raw delay unit
constexpr int32_t kBlock = 1024;
constexpr float kSampleRate = 44100.0f;
constexpr float kDelaySamples = 100.0f;
constexpr int32_t kLineIndex = 2;  // 131072 entries at 44100 Hz
constexpr double kVariantGoal = 1.3;

enum class Delay { Whole, Each, Held };  // Static Time; Modulated, streaming; Modulated, static
enum class Gain { Each, Block, Stored, None };

struct Variant {
    const char* name;
    int32_t mode;  // 0 Static Time, 1 Modulated Time
    bool delayStreams, feedbackStreams, dampingStreams;
    float feedback;
    Delay delay;
    Gain gain;
};
const Variant kVariants[] = {
    {"ProcessStaticStreams", 0, false, true, true, 0.5f, Delay::Whole, Gain::Each},
    {"ProcessStaticFixed", 0, false, false, false, 0.5f, Delay::Whole, Gain::Block},
    {"ProcessStaticPlain", 0, false, false, false, 0.0f, Delay::Whole, Gain::None},
    {"ProcessModulatedStreams", 1, true, true, true, 0.5f, Delay::Each, Gain::Each},
    {"ProcessModulatedFixed", 1, true, false, false, 0.5f, Delay::Each, Gain::Stored},
    {"ProcessModulatedPlain", 1, true, false, false, 0.0f, Delay::Each, Gain::None},
    {"ProcessHeldFixed", 1, false, false, false, 0.5f, Delay::Held, Gain::Stored},
    {"ProcessHeldPlain", 1, false, false, false, 0.0f, Delay::Held, Gain::None},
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
    Allpass(const Variant& v, float damping, float sampleRate = kSampleRate, int32_t block = kBlock,
            int32_t lineIndex = kLineIndex)
        : m_host(sampleRate, block), m_module(m_host.Add("QV_Phasewell")), m_block(block) {
        m_module.StartDsp();
        m_module.SetInput(kTimeMode, kSamples);
        m_module.SetInput(kMode, v.mode);
        m_module.SetInput(kMaxDelay, lineIndex);
        m_module.SetInput(kDelayTime, kDelaySamples / kSamplesFactor, v.delayStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_module.SetInput(kFeedback, v.feedback, v.feedbackStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_module.SetInput(kDamping, damping, v.dampingStreams ? PS_STREAMING : PS_ONE_CHANGE);
        m_host.Run(0);
        if (v.delayStreams) {
            float* delay = m_module.Buffer(kDelayTime);
            for (int32_t n = 0; n < block; ++n)
                delay[n] = (kDelaySamples + 3.0f * std::sin(static_cast<float>(n) * 0.01f)) / kSamplesFactor;
        }
    }
    float* In() { return m_module.Buffer(kAudioIn); }
    float* Pin(int32_t slot) { return m_module.Buffer(slot); }
    const float* Out() { return m_module.Buffer(kOut); }
    void Process() { host::CallProcessDirect(m_module.Dsp(), 0, m_block); }
    // A positive "Midi_to_CV:Gate(Poly Reset)" event at the current clock,
    // straight into the object's event entry.
    void Reset() {
        float* gate = m_module.Buffer(kGate);
        std::fill(gate, gate + m_block, 1.0f);
        SETimedEvent event{m_host.Clock(), EVT_PIN_STATUS, PS_ONE_CHANGE, 0, kGate, nullptr};
        SEDspEntryBlock* dsp = m_module.Dsp();
        dsp->eventEntry(dsp->object, &event);
        if (++m_resets % 1024 == 0) m_module.ClearRecords();  // the host logs every request
    }

private:
    host::Host m_host;
    host::ModuleInstance& m_module;
    int32_t m_block;
    int32_t m_resets = 0;
};

// The same arithmetic as the module's variant, written out: the plain
// conversion for the delay (every delay here is in range), the damping with
// its flush of subnormal states, the guard, the feedback.
class ReferenceLoop {
public:
    ReferenceLoop(const Variant& v, Allpass& pins, float damping)
        : m_variant(v), m_line(131072, 0.0f), m_out(kBlock), m_in(pins.In()), m_delay(pins.Pin(kDelayTime)),
          m_feedback(pins.Pin(kFeedback)), m_damping(pins.Pin(kDamping)), m_heldFeedback(v.feedback),
          m_heldDamping(damping) {}

    const float* Out() const { return m_out.data(); }

    void Process() {
        switch (m_variant.delay) {
        case Delay::Whole: ProcessWith<Delay::Whole>(); break;
        case Delay::Each: ProcessWith<Delay::Each>(); break;
        case Delay::Held: ProcessWith<Delay::Held>(); break;
        }
    }

private:
    template <Delay D>
    void ProcessWith() {
        switch (m_variant.gain) {
        case Gain::Each: Run<D, Gain::Each>(); break;
        case Gain::Block: Run<D, Gain::Block>(); break;
        case Gain::Stored: Run<D, Gain::Stored>(); break;
        case Gain::None: Run<D, Gain::None>(); break;
        }
    }

    template <Delay D, Gain G>
    void Run() {
        float* const line = m_line.data();
        const uint32_t mask = static_cast<uint32_t>(m_line.size()) - 1u;
        const float* in = m_in;
        const float* delay = m_delay;
        const float* feedback = m_feedback;
        const float* damping = m_damping;
        float* out = m_out.data();
        uint32_t whole = 0;
        float fraction = 0.0f;
        if constexpr (D == Delay::Whole) whole = static_cast<uint32_t>(static_cast<int32_t>(delay[0] * kSamplesFactor));
        if constexpr (D == Delay::Held) {
            const float t = (kDelaySamples / kSamplesFactor) * kSamplesFactor;
            const int32_t i = static_cast<int32_t>(t);
            whole = static_cast<uint32_t>(i);
            fraction = t - static_cast<float>(i);
        }
        float g = m_heldFeedback, d = m_heldDamping;
        if constexpr (G == Gain::Block) {
            g = feedback[0];
            d = damping[0];
        }
        float z = m_z;
        uint32_t w = m_write;
        for (int32_t n = 0; n < kBlock; ++n) {
            w &= mask;
            const float x = in[n];
            line[w] = x;
            if constexpr (D == Delay::Each) {
                const float t = delay[n] * kSamplesFactor;
                const int32_t i = static_cast<int32_t>(t);
                whole = static_cast<uint32_t>(i);
                fraction = t - static_cast<float>(i);
            }
            float v;
            if constexpr (D == Delay::Whole) {
                v = line[(w + whole) & mask];
            } else {
                const float a = line[(w + whole) & mask];
                const float b = line[(w + whole + 1u) & mask];
                v = a + fraction * (b - a);
            }
            if constexpr (G == Gain::None) {
                out[n] = v;
            } else {
                if constexpr (G == Gain::Each) {
                    g = feedback[n];
                    d = damping[n];
                }
                z = v - (v - z) * d;
                if (std::fabs(z) < FLT_MIN) z = 0.0f;
                const float written = ((z * g - 1.0e-5f) + 1.0e-5f) + x;
                line[w] = written;
                out[n] = v - written * g;
            }
            --w;
        }
        m_write = w;
        m_z = z;
        bench::KeepAlive(out[0]);
    }

    Variant m_variant;
    std::vector<float> m_line, m_out;
    const float *m_in, *m_delay, *m_feedback, *m_damping;
    float m_heldFeedback, m_heldDamping;
    float m_z = 0.0f;
    uint32_t m_write = 0;
};

void VariantRows() {
    std::printf("Delay variants on noise, %g-sample delay, feedback 0.5, damping 0.5, blocks of %d;\n"
                "reference: the same arithmetic written out\n",
                kDelaySamples, kBlock);
    for (const Variant& v : kVariants) {
        Allpass module(v, 0.5f);
        float* in = module.In();
        for (int32_t n = 0; n < kBlock; ++n) in[n] = Noise();
        ReferenceLoop reference(v, module, 0.5f);
        // Both start from a silent line: three blocks must agree bit for bit.
        bool same = true;
        for (int block = 0; block < 3; ++block) {
            module.Process();
            reference.Process();
            same = same && std::memcmp(module.Out(), reference.Out(), kBlock * sizeof(float)) == 0;
        }
        if (!same) std::printf("%s: the reference loop's output differs from the module's\n", v.name);
        const double cost = bench::PerSample([&module] { module.Process(); }, kBlock);
        const double referenceCost = bench::PerSample([&reference] { reference.Process(); }, kBlock);
        bench::PrintRow(v.name, cost, referenceCost, kVariantGoal);
    }
}

// The largest line there is: "Max Delay(s)" 10.920 above 192 kHz, 4 Mi
// entries (16 MiB). A reset must cost no more than one 64-sample block.
void ResetRows() {
    constexpr int32_t kResetBlock = 64;
    std::printf("\nPoly reset on a 4 Mi-entry line (384 kHz, \"Max Delay(s)\" 10.920), blocks of %d:\n", kResetBlock);
    for (const Variant& v : {kVariants[1], kVariants[4]}) {
        Allpass a(v, 0.5f, 384000.0f, kResetBlock, 0);
        float* in = a.In();
        for (int32_t n = 0; n < kResetBlock; ++n) in[n] = Noise();
        const double block = bench::PerCall([&a] { a.Process(); });
        const double reset = bench::PerCall([&a] { a.Reset(); });
        // A fresh reset every 4096 blocks keeps stale entries in the line.
        int32_t calls = 0;
        const double staleBlock = bench::PerCall([&a, &calls] {
            if (++calls % 4096 == 0) a.Reset();
            a.Process();
        });
        char name[96];
        std::snprintf(name, sizeof name, "reset, against a block (%s)", v.name);
        bench::PrintRow(name, reset, block, 1.0, "call");
        std::snprintf(name, sizeof name, "block with stale entries (%s)", v.name);
        bench::PrintRow(name, staleBlock, block, 2.0, "call");
    }
}

// What a subnormal filter state costs on this machine: the damping step
// z = v - (v - z) d without any flushing, once on normal and once on
// subnormal numbers.
double DampingStep(float v, float start) {
    float z = start;
    return bench::PerSample(
        [&z, v] {
            for (int32_t n = 0; n < kBlock; ++n) z = v - (v - z) * 0.99f;
            bench::KeepAlive(z);
        },
        kBlock);
}

// Feedback 0.4 lets the loop die out; then the damping state alone decays
// towards 0, and unflushed it would stay on the smallest subnormal for good.
// Ten seconds after an impulse the silent blocks must cost no more than the
// same variant on noise.
void SilenceRows() {
    const double normal = DampingStep(1.0f, 0.5f);
    const double subnormal = DampingStep(0.0f, 1e-40f);
    const double penalty = subnormal / normal;
    std::printf("\nUnflushed damping step: normal %.3f %s, subnormal %.3f %s (%.1fx)\n", normal, bench::Unit(), subnormal,
                bench::Unit(), penalty);
    if (bench::CountsInstructions())
        std::printf("Instruction counts show no subnormal penalty: the silence rows cannot fail in this mode.\n");
    else if (penalty < 2.0)
        std::printf("This CPU shows no subnormal penalty (probe %.1fx < 2x): the silence rows cannot fail here.\n",
                    penalty);
    std::printf("Silence ten seconds after an impulse, feedback 0.4, damping 0.99; reference: the variant on noise\n");
    for (const Variant& v : kVariants) {
        if (v.feedback == 0.0f) continue;  // no filter in the plain variants
        Variant quiet = v;
        quiet.feedback = 0.4f;
        Allpass busy(quiet, 0.99f);
        float* noise = busy.In();
        for (int32_t n = 0; n < kBlock; ++n) noise[n] = Noise();
        const double onNoise = bench::PerSample([&busy] { busy.Process(); }, kBlock);

        Allpass silent(quiet, 0.99f);
        float* in = silent.In();
        std::fill(in, in + kBlock, 0.0f);
        in[0] = 1.0f;
        silent.Process();
        in[0] = 0.0f;
        const int32_t tenSeconds = static_cast<int32_t>(10 * kSampleRate) / kBlock;
        for (int32_t b = 0; b < tenSeconds; ++b) silent.Process();
        const double inSilence = bench::PerSample([&silent] { silent.Process(); }, kBlock);
        char name[96];
        std::snprintf(name, sizeof name, "silence (%s)", v.name);
        bench::PrintRow(name, inSilence, onNoise, 1.5);
    }
}

}  // namespace

int main() {
    VariantRows();
    ResetRows();
    SilenceRows();
    return 0;
}
