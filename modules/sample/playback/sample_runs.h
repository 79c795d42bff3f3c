// The inner loops of the sample players: one run of output samples from a
// slot's memory, from a 32.32 fixed-point position, until the run ends or the
// position crosses a bound of its window. Each loop is instantiated per sample
// format and channel layout, so the loop body never branches on them.
#pragma once

#include <cstdint>

namespace playback {

// 16-bit elements: a value v plays as v * 2^-15, applied after interpolation.
struct Int16Samples {
    using Element = int16_t;
    static constexpr int32_t kBytes = 2;
    static constexpr double kScale = 1.0 / 32768.0;
};

// Float elements play unchanged.
struct FloatSamples {
    using Element = float;
    static constexpr int32_t kBytes = 4;
    static constexpr double kScale = 1.0;
};

// What a run reads and where it writes it.
enum class Layout {
    One,     // one channel (channel 1, or channel 2 through the read offset) to one output
    Sum,     // channel 1 + channel 2 to one output, without halving
    Both,    // channel 1 to two outputs (a mono slot on a stereo player)
    Stereo,  // channel 1 to the first output, channel 2 to the second
};

constexpr bool ReadsSecondChannel(Layout layout) { return layout == Layout::Sum || layout == Layout::Stereo; }
constexpr bool WritesSecondOutput(Layout layout) { return layout == Layout::Both || layout == Layout::Stereo; }

// The slot memory a run may read: `frames` elements per channel. Element
// indexes are counted from channel 1's first element.
struct SampleView {
    const void* data = nullptr;
    int32_t frames = 0;
    int32_t channel2 = 0;    // elements from channel 1 to channel 2
    int32_t readOffset = 0;  // elements added when one channel is read (Layout::One)
};

// Outputs of a run, already advanced to its first sample.
struct RunOutputs {
    float* first;
    float* second;  // used by the two-output layouts only
};

// The window a run moves in: [lower, upper), and in forward motion the bound
// lies at upper + loopFraction * 2^-32.
struct Window {
    int32_t lower;
    int32_t upper;
    uint32_t loopFraction;
};

struct RunEnd {
    int32_t produced;  // samples written, the one that crossed a bound included
    bool wrapped;      // the last of them crossed a bound
    bool forward;      // the bound crossed was the upper one
};

// The largest rate magnitude, in elements per output sample: keeps the
// predicted advance of a run and the position far inside their integer ranges.
constexpr double kMaxRate = 65536.0;

// Position and fraction as one signed 64-bit number.
inline int64_t Join(int32_t position, uint32_t fraction) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(position)) << 32) | fraction);
}
inline int32_t WholePart(int64_t joined) { return static_cast<int32_t>(joined >> 32); }
inline uint32_t FractionPart(int64_t joined) { return static_cast<uint32_t>(joined); }

// Exact copy, one element per output sample.
template <class Format, Layout L>
RunEnd RunExact(const SampleView& view, int32_t& position, const Window& window, bool forward, RunOutputs out,
                int32_t count);

// Interpolated, a fixed step per sample.
template <class Format, Layout L>
RunEnd RunLow(const SampleView& view, int32_t& position, uint32_t& fraction, const Window& window, bool forward,
              uint64_t step, RunOutputs out, int32_t count);

// The per-sample rate of the High runs.
struct HighRate {
    const float* rate;   // the rate input from the run's first sample
    double scale;        // root x 10 x rate factor x play direction: elements per unit of rate input
    double signedScale;  // the same without the play direction: signed rate per unit of rate input
    int openRounding;    // rounding mode to restore after the loop
};

// Interpolated, the rate taken per sample; the loop runs with rounding toward
// minus infinity. At a wrap, signedRate is the rate of the crossing sample and
// the loop fraction has already been taken off (forward) or added (backward).
// kBothBounds: both bounds are tested after every sample, whatever the sign
// of the step (the two-output layouts); otherwise only the one it heads for.
template <class Format, Layout L, bool kBothBounds>
RunEnd RunHigh(const SampleView& view, int32_t& position, uint32_t& fraction, const Window& window,
               const HighRate& rate, double& signedRate, RunOutputs out, int32_t count);

// Zeros to the outputs a layout writes.
template <Layout L>
inline void WriteSilence(RunOutputs out, int32_t count) {
    for (int32_t k = 0; k < count; ++k) out.first[k] = 0.0f;
    if constexpr (WritesSecondOutput(L)) {
        for (int32_t k = 0; k < count; ++k) out.second[k] = 0.0f;
    }
}

}  // namespace playback
