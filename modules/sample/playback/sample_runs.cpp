// Exact-copy and fixed-step runs. Each run first decides, once, whether it can
// reach a bound (then every sample is tested) and whether its reads stay
// inside the channel (then no read is clamped); the loops themselves are plain.
#include <cstring>
#include <type_traits>

#include "sample_reads.h"

namespace playback {
namespace {

// Copies element by element and writes the position back on each way out. The flags are template
// arguments, so unused clamps and tests drop out at compile time. Clamping touches only the
// element that is read: the position itself may stand outside the channel and still moves by one
// per sample.
template <class Format, Layout L, bool kGuard, bool kTest, bool kForward>
RunEnd ExactLoop(const Channels<Format>& channels, int32_t& position, int32_t bound, RunOutputs out, int32_t count) {
    // Holds only where kScale is 1, nothing is clamped or tested, and elements rise in memory
    // order.
    if constexpr (std::is_same_v<Format, FloatSamples> && L == Layout::One && !kGuard && !kTest && kForward) {
        // Float samples to one output: the copy is a plain memory copy.
        std::memcpy(out.first, channels.first + position, static_cast<size_t>(count) * sizeof(float));
        position += count;
        return {count, false, true};
    }
    int32_t e = position;
    for (int32_t k = 0; k < count; ++k) {
        EmitExact<Format, L>(channels, kGuard ? ClampIndex(e, channels.last) : e, out, k);
        e += kForward ? 1 : -1;
        // The test follows the step, so the crossing sample is already written and counted. Upper
        // is exclusive, while lower is still played: going backward, only a position below it
        // wraps.
        if constexpr (kTest) {
            if (kForward ? e >= bound : e < bound) {
                position = e;
                return {k + 1, true, kForward};
            }
        }
    }
    position = e;
    return {count, false, kForward};
}

// Works like ExactLoop, on the joined 64-bit position, so a carry from the fraction into the
// element index needs no extra code.
template <class Format, Layout L, bool kGuard, bool kTest, bool kForward>
RunEnd LowLoop(const Channels<Format>& channels, int64_t& joined, int64_t delta, int64_t bound, RunOutputs out,
               int32_t count) {
    int64_t p = joined;
    for (int32_t k = 0; k < count; ++k) {
        // Keeps the top 23 fraction bits, giving f in [0, 1): a fraction of 0x80000000 becomes
        // 2^22 * 2^-23 = 0.5.
        const double f = static_cast<double>(FractionPart(p) >> 9) * 0x1p-23;
        EmitInterpolated<Format, L, double>(channels, PairAt<kGuard>(WholePart(p), channels.last), f, out, k);
        p += delta;
        if constexpr (kTest) {
            if (kForward ? p >= bound : p < bound) {
                joined = p;
                return {k + 1, true, kForward};
            }
        }
    }
    joined = p;
    return {count, false, kForward};
}

}  // namespace

template <class Format, Layout L>
RunEnd RunExact(const SampleView& view, int32_t& position, const Window& window, bool forward, RunOutputs out,
                int32_t count) {
    const Channels<Format> channels = ChannelsOf<Format, L>(view);
    // 64-bit, so that adding or subtracting count near the ends of the int32 range can't overflow.
    const int64_t first = position;
    if (forward) {
        const int64_t lastRead = first + count - 1;
        // first + count is the position after the last step. From 10 with count 5 that is 15: an
        // upper of 16 needs no test, while an upper of 15 takes the tested loop and wraps on the
        // fifth sample.
        if (first + count < window.upper) {
            if (first >= 0 && lastRead <= channels.last)
                return ExactLoop<Format, L, false, false, true>(channels, position, window.upper, out, count);
            return ExactLoop<Format, L, true, false, true>(channels, position, window.upper, out, count);
        }
        return ExactLoop<Format, L, true, true, true>(channels, position, window.upper, out, count);
    }
    const int64_t lastRead = first - (count - 1);
    // Stricter than the loop's own test: landing exactly on lower takes the tested loop, which
    // then ends without a wrap.
    if (first - count > window.lower) {
        if (lastRead >= 0 && first <= channels.last)
            return ExactLoop<Format, L, false, false, false>(channels, position, window.lower, out, count);
        return ExactLoop<Format, L, true, false, false>(channels, position, window.lower, out, count);
    }
    return ExactLoop<Format, L, true, true, false>(channels, position, window.lower, out, count);
}

// Joins position and fraction, picks a LowLoop variant from the predicted end, and splits the
// result again. After a wrap the position is left past the bound; bringing it back into the window
// is up to the caller.
template <class Format, Layout L>
RunEnd RunLow(const SampleView& view, int32_t& position, uint32_t& fraction, const Window& window, bool forward,
              uint64_t step, RunOutputs out, int32_t count) {
    const Channels<Format> channels = ChannelsOf<Format, L>(view);
    int64_t joined = Join(position, fraction);
    const int64_t delta = forward ? static_cast<int64_t>(step) : -static_cast<int64_t>(step);
    // The step is bounded (kMaxRate), so the whole run's advance fits.
    const int64_t predicted = joined + delta * count;
    const int64_t lastRead = joined + delta * (count - 1);
    // Going backward the last read is the lowest, so the two ends swap roles.
    const int32_t low = WholePart(forward ? joined : lastRead);
    const int32_t high = WholePart(forward ? lastRead : joined);
    // Strictly below last, because interpolation also reads the next element: with last = 99, a
    // high of 98 reads 98 and 99, but 99 would need element 100.
    const bool inside = low >= 0 && high < channels.last;
    RunEnd end;
    if (forward) {
        const int64_t bound = Join(window.upper, window.loopFraction);
        // Compares whole elements only. A position in element upper but short of loopFraction also
        // goes to the tested loop, which settles it against the full bound.
        if (WholePart(predicted) < window.upper)
            end = inside ? LowLoop<Format, L, false, false, true>(channels, joined, delta, bound, out, count)
                         : LowLoop<Format, L, true, false, true>(channels, joined, delta, bound, out, count);
        else
            end = LowLoop<Format, L, true, true, true>(channels, joined, delta, bound, out, count);
    } else {
        // The loop fraction shifts the forward bound only; going backward the bound is lower
        // exactly.
        const int64_t bound = Join(window.lower, 0);
        if (WholePart(predicted) > window.lower)
            end = inside ? LowLoop<Format, L, false, false, false>(channels, joined, delta, bound, out, count)
                         : LowLoop<Format, L, true, false, false>(channels, joined, delta, bound, out, count);
        else
            end = LowLoop<Format, L, true, true, false>(channels, joined, delta, bound, out, count);
    }
    // The shift rounds down, so -0.25 splits into position -1 and fraction 0.75, and Join restores
    // the same value.
    position = WholePart(joined);
    fraction = FractionPart(joined);
    return end;
}

// The run templates are defined in this file, so other files can link only to the combinations
// instantiated here. A new format or layout needs its own lines.
#define PLAYBACK_INSTANTIATE(Format, L)                                                                      \
    template RunEnd RunExact<Format, L>(const SampleView&, int32_t&, const Window&, bool, RunOutputs, int32_t); \
    template RunEnd RunLow<Format, L>(const SampleView&, int32_t&, uint32_t&, const Window&, bool, uint64_t,    \
                                      RunOutputs, int32_t);
PLAYBACK_INSTANTIATE(Int16Samples, Layout::One)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Sum)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Both)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Stereo)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::One)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Sum)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Both)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Stereo)
#undef PLAYBACK_INSTANTIATE

}  // namespace playback
