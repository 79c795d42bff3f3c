// Cost of the sample players' playing runs per output sample, against minimal
// loops that do the same arithmetic: a plain copy for the exact runs, a
// fixed-point linear interpolation in double for the fixed-step runs, and for the
// per-sample-rate runs the same interpolation from a long double position
// advanced by rate x scale each sample, under downward rounding, with one
// floor per sample and one bound test.
//   bash scripts/bench.sh      (prints every row with its ratio)
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_harness.h"
#include "sample_runs.h"

namespace {

using namespace playback;

constexpr int32_t kBlock = 512;           // samples per process call
constexpr int32_t kFrames = 1 << 20;      // per channel
constexpr int32_t kRestart = kFrames - 4 * kBlock;

template <class Element>
std::vector<Element> Noise(size_t count) {
    std::vector<Element> samples(count);
    uint32_t state = 12345;
    for (Element& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<Element>(static_cast<int16_t>(state >> 16));
    }
    return samples;
}

struct Slot {
    std::vector<int16_t> int16 = Noise<int16_t>(2 * static_cast<size_t>(kFrames));
    std::vector<float> floats = Noise<float>(2 * static_cast<size_t>(kFrames));
    template <class Format>
    SampleView View() const {
        SampleView view;
        if constexpr (sizeof(typename Format::Element) == 2) view.data = int16.data();
        else view.data = floats.data();
        view.frames = kFrames;
        view.channel2 = kFrames;
        return view;
    }
};

const Slot& TheSlot() {
    static const Slot slot;
    return slot;
}

constexpr double kLowRate = 0.7937;  // a detuned note
constexpr uint64_t kLowStep = static_cast<uint64_t>(kLowRate * 4294967296.0);

template <class Format, Layout L>
double Exact() {
    const SampleView view = TheSlot().View<Format>();
    std::vector<float> out(kBlock), out2(kBlock);
    int32_t position = 0;
    const Window window{0, kFrames, 0};
    return bench::PerSample([&] {
        RunExact<Format, L>(view, position, window, true, {out.data(), out2.data()}, kBlock);
        if (position > kRestart) position = 0;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

template <class Format, Layout L>
double Low() {
    const SampleView view = TheSlot().View<Format>();
    std::vector<float> out(kBlock), out2(kBlock);
    int32_t position = 0;
    uint32_t fraction = 0;
    const Window window{0, kFrames, 0};
    return bench::PerSample([&] {
        RunLow<Format, L>(view, position, fraction, window, true, kLowStep, {out.data(), out2.data()}, kBlock);
        if (position > kRestart) position = 0;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

template <class Format, Layout L>
double High() {
    const SampleView view = TheSlot().View<Format>();
    std::vector<float> out(kBlock), out2(kBlock);
    std::vector<float> rate(kBlock, static_cast<float>(kLowRate / 10.0));
    int32_t position = 0;
    uint32_t fraction = 0;
    double signedRate = kLowRate;
    const Window window{0, kFrames, 0};
    const HighRate high{rate.data(), 10.0, 10.0, std::fegetround()};
    // The two-output layouts are the stereo player's, which tests both bounds.
    return bench::PerSample([&] {
        RunHigh<Format, L, WritesSecondOutput(L)>(view, position, fraction, window, high, signedRate, {out.data(), out2.data()}, kBlock);
        if (position > kRestart) position = 0;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

// ---- reference loops ----

template <class Format, Layout L>
double CopyReference() {
    using Element = typename Format::Element;
    const Element* a = static_cast<const Element*>(TheSlot().View<Format>().data);
    const Element* b = a + kFrames;
    std::vector<float> out(kBlock), out2(kBlock);
    int32_t position = 0;
    const float scale = static_cast<float>(Format::kScale);
    return bench::PerSample([&] {
        const Element* pa = a + position;
        const Element* pb = b + position;
        for (int32_t k = 0; k < kBlock; ++k) {
            if constexpr (L == Layout::Sum) {
                out[k] = (static_cast<float>(pa[k]) + static_cast<float>(pb[k])) * scale;
            } else if constexpr (L == Layout::Stereo) {
                out[k] = static_cast<float>(pa[k]) * scale;
                out2[k] = static_cast<float>(pb[k]) * scale;
            } else {
                out[k] = static_cast<float>(pa[k]) * scale;
                if constexpr (L == Layout::Both) out2[k] = out[k];
            }
        }
        position += kBlock;
        if (position > kRestart) position = 0;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

// The fixed-step runs' arithmetic written plainly: a 32.32 position advanced
// by a fixed step, f from the fraction's top 23 bits, y = s[e] + f (s[e+1] -
// s[e]) in double, scaled and stored as float.
template <class Format, Layout L>
double InterpolationReference() {
    using Element = typename Format::Element;
    const Element* a = static_cast<const Element*>(TheSlot().View<Format>().data);
    const Element* b = a + kFrames;
    std::vector<float> out(kBlock), out2(kBlock);
    uint64_t at = 0;
    const double scale = Format::kScale;
    return bench::PerSample([&] {
        uint64_t p = at;
        for (int32_t k = 0; k < kBlock; ++k) {
            const uint32_t e = static_cast<uint32_t>(p >> 32);
            const double f = static_cast<double>(static_cast<uint32_t>(p) >> 9) * 0x1p-23;
            const double a0 = a[e];
            const double y = a0 + f * (static_cast<double>(a[e + 1]) - a0);
            if constexpr (L == Layout::One || L == Layout::Both) {
                const float v = static_cast<float>(y * scale);
                out[k] = v;
                if constexpr (L == Layout::Both) out2[k] = v;
            } else {
                const double b0 = b[e];
                const double y2 = b0 + f * (static_cast<double>(b[e + 1]) - b0);
                if constexpr (L == Layout::Sum) {
                    out[k] = static_cast<float>((y + y2) * scale);
                } else {
                    out[k] = static_cast<float>(y * scale);
                    out2[k] = static_cast<float>(y2 * scale);
                }
            }
            p += kLowStep;
        }
        at = p;
        if ((at >> 32) > static_cast<uint64_t>(kRestart)) at = 0;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

// The per-sample-rate runs' arithmetic written plainly: x relative to the
// window's start in long double, i = floor(x) and f = x - floor(x) once per
// sample, y = s[i] + f (s[i+1] - s[i]) in long double, scaled and stored as
// float, x += rate x scale, and one test of i against the window; the whole
// loop under downward rounding, as the runs do it.
template <class Format, Layout L>
double HighReference() {
    using Element = typename Format::Element;
    const Element* a = static_cast<const Element*>(TheSlot().View<Format>().data);
    const Element* b = a + kFrames;
    std::vector<float> out(kBlock), out2(kBlock);
    std::vector<float> rate(kBlock, static_cast<float>(kLowRate / 10.0));
    const long double scale = 10.0L;
    const long double sampleScale = static_cast<long double>(Format::kScale);
    const int openRounding = std::fegetround();
    long double at = 0.0L;
    return bench::PerSample([&] {
        long double x = at;
        const float* r = rate.data();
        std::fesetround(FE_DOWNWARD);
        int32_t i = static_cast<int32_t>(std::lrint(x));
        long double f = x - std::rint(x);
        for (int32_t k = 0; k < kBlock; ++k) {
            const long double a0 = a[i];
            const long double y = a0 + f * (static_cast<long double>(a[i + 1]) - a0);
            if constexpr (L == Layout::One || L == Layout::Both) {
                const float v = static_cast<float>(y * sampleScale);
                out[k] = v;
                if constexpr (L == Layout::Both) out2[k] = v;
            } else {
                const long double b0 = b[i];
                const long double y2 = b0 + f * (static_cast<long double>(b[i + 1]) - b0);
                if constexpr (L == Layout::Sum) {
                    out[k] = static_cast<float>((y + y2) * sampleScale);
                } else {
                    out[k] = static_cast<float>(y * sampleScale);
                    out2[k] = static_cast<float>(y2 * sampleScale);
                }
            }
            x += r[k] * scale;
            i = static_cast<int32_t>(std::lrint(x));
            f = x - std::rint(x);
            if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(kFrames - 1)) break;
        }
        std::fesetround(openRounding);
        at = x > kRestart ? 0.0L : x;
        bench::KeepAlive(out[0]);
    }, kBlock);
}

constexpr double kCopyGoal = 1.5;
constexpr double kLowGoal = 1.5;
constexpr double kHighGoal = 1.2;

template <class Format, Layout L>
void Rows(const char* format, const char* channels) {
    char name[80];
    const double copy = CopyReference<Format, L>();
    const double lerp = InterpolationReference<Format, L>();
    const double highLerp = HighReference<Format, L>();
    std::snprintf(name, sizeof name, "exact %s %s", format, channels);
    bench::PrintRow(name, Exact<Format, L>(), copy, kCopyGoal);
    std::snprintf(name, sizeof name, "low   %s %s", format, channels);
    bench::PrintRow(name, Low<Format, L>(), lerp, kLowGoal);
    std::snprintf(name, sizeof name, "high  %s %s", format, channels);
    bench::PrintRow(name, High<Format, L>(), highLerp, kHighGoal);
}

}  // namespace

int main() {
    std::printf("block %d samples\n", kBlock);
    std::printf("-- one-output player (QV_Reelvox_KRV2)\n");
    Rows<Int16Samples, Layout::One>("16-bit", "one channel");
    Rows<Int16Samples, Layout::Sum>("16-bit", "sum");
    Rows<FloatSamples, Layout::One>("float ", "one channel");
    Rows<FloatSamples, Layout::Sum>("float ", "sum");
    std::printf("-- stereo whole-sample player (QV_Reelgo_KRV2)\n");
    Rows<Int16Samples, Layout::Both>("16-bit", "mono");
    Rows<Int16Samples, Layout::Stereo>("16-bit", "stereo");
    Rows<FloatSamples, Layout::Both>("float ", "mono");
    Rows<FloatSamples, Layout::Stereo>("float ", "stereo");
    return 0;
}
