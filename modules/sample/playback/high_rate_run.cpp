// Runs whose rate is taken per sample. The position is kept relative to the
// window's lower bound in long double (64-bit significand on x86), and the
// whole loop rounds toward minus infinity, the store of each output included;
// the rounding mode in force when the module opened is loaded again before
// the run returns, on a wrap as well. This file is built with -frounding-math, and
// with -fno-math-errno so that those conversions stay single instructions.
//
// The loop keeps floor(x) from one sample to the next (it is the position of
// the next output), and spends per sample only what a plain interpolating
// loop spends, as long as two cheap tests hold: the rate sample is small
// enough that its step cannot reach the bound on the step (which also rules
// out a rate that is not finite), and the new element lies where no bound of
// the window and no end of the channel is near. Anything else takes the full
// path, which does exactly what the plain path would have done and more.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "sample_reads.h"

namespace playback {
namespace {

// A rate sample that is not finite counts as 0.
inline long double FiniteRate(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

inline long double BoundedStep(long double d) {
    const long double limit = kMaxRate;
    return d > limit ? limit : (d < -limit ? -limit : d);
}

inline uint32_t MagnitudeBits(float sample) {
    uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return bits & 0x7FFFFFFFu;
}

// Under downward rounding: the bits of the largest float r such that every
// rate sample of magnitude up to r gives a step inside [-kMaxRate, kMaxRate]
// without bounding (and so the same step as the full path). Both roundings
// here go down, so r x |scale| <= kMaxRate exactly, and a product of a
// magnitude no larger rounds, downward, to no more than kMaxRate and to no
// less than -kMaxRate (both bounds are representable).
inline uint32_t PlainRateBits(long double scale) {
    const long double magnitude = std::fabs(scale);
    if (!(magnitude > 0.0L)) return MagnitudeBits(FLT_MAX);
    const long double quotient = static_cast<long double>(kMaxRate) / magnitude;
    if (!(quotient < static_cast<long double>(FLT_MAX))) return MagnitudeBits(FLT_MAX);
    return MagnitudeBits(static_cast<float>(quotient));
}

// floor(x) under the loop's downward rounding.
template <class Index>
inline Index FloorOf(long double x) {
    if constexpr (std::is_same_v<Index, int32_t>) return static_cast<int32_t>(std::lrint(x));
    else return static_cast<int64_t>(std::llrint(x));
}

// Positions, bounds and their distances stay far inside 32 bits: the plain
// index type. Beyond, the same loop runs on 64-bit indexes.
constexpr int64_t kNarrow = int64_t{1} << 29;
inline bool Narrow(int64_t value) { return value >= -kNarrow && value <= kNarrow; }

// Whether every rate sample of the run is within the plain bound (see
// PlainRateBits); a separate pass that the compiler can vectorise, so that
// the loop itself needs no test of the rate.
// Magnitude bits are below 2^31, so they compare as signed numbers too
// (which the vector compare has).
inline bool AllPlain(const float* rate, int32_t count, uint32_t plainBits) {
    const int32_t limit = static_cast<int32_t>(plainBits);
    int32_t beyond = 0;
#pragma GCC unroll 2
    for (int32_t k = 0; k < count; ++k) beyond |= -static_cast<int32_t>(static_cast<int32_t>(MagnitudeBits(rate[k])) > limit);
    return beyond == 0;
}

template <bool kPlainRates>
inline long double StepOf(const float* rate, int32_t k, long double scale, uint32_t plainBits) {
    if (kPlainRates || MagnitudeBits(rate[k]) <= plainBits) return rate[k] * scale;
    return BoundedStep(FiniteRate(rate[k]) * scale);
}

// The end of a run without a wrap: the rounding mode of the module is loaded
// again, and the fraction written back rounded to nearest; a fraction that
// rounds up to a whole element carries into the position.
inline RunEnd Finish(int32_t& position, uint32_t& fraction, int32_t element, long double f, int openRounding,
                     int32_t count) {
    std::fesetround(openRounding);
    const uint64_t halves = static_cast<uint64_t>(std::nearbyint(f * 0x1p31L));
    const int64_t joined = Join(element, 0) + static_cast<int64_t>(2 * halves);
    position = WholePart(joined);
    fraction = FractionPart(joined);
    return {count, false, true};
}

template <class Format, Layout L, bool kBothBounds, class Index, bool kPlainRates>
RunEnd HighLoop(const Channels<Format>& channels, int32_t& position, uint32_t& fraction, const Window& window,
                const HighRate& rate, double& signedRate, RunOutputs out, int32_t count, uint32_t plainBits) {
    using Unsigned = std::make_unsigned_t<Index>;
    const Index lower = window.lower;
    const Index upper = window.upper;
    const long double scale = rate.scale;
    const float* const rates = rate.rate;
    long double x = static_cast<long double>(static_cast<int64_t>(position) - lower) +
                    static_cast<long double>(fraction >> 1) * 0x1p-31L;

    // The plain path's elements: e = lower + i in [lower, lower + plainWidth),
    // inside the window (so no bound is crossed) and at least one element
    // before the channel's end (so neither read is clamped). A window that
    // starts below the channel (never one of the players') has no plain path.
    const Index last = channels.last;
    const Index plainHigh = upper < last ? upper : last;
    const Unsigned plainWidth = lower >= 0 && plainHigh > lower ? static_cast<Unsigned>(plainHigh - lower) : 0;
    Channels<Format> plain = channels;
    if (plainWidth != 0) {
        plain.first += lower;
        if constexpr (ReadsSecondChannel(L)) plain.second += lower;
    }

    // Conversions round downward here (the caller set the mode), so each one is floor().
    Index i = FloorOf<Index>(x);
    long double f = x - std::rint(x);
    EmitInterpolated<Format, L, long double>(channels, PairAt<true>(static_cast<int32_t>(lower + i), channels.last), f,
                                             out, 0);
    int32_t k = 0;
    for (;;) {
        // Plain samples: the element after the step lies inside the plain range.
        for (;;) {
            x += StepOf<kPlainRates>(rates, k, scale, plainBits);
            i = FloorOf<Index>(x);
            f = x - std::rint(x);
            ++k;
            const Unsigned plainOffset = static_cast<Unsigned>(i);
            if (plainOffset >= plainWidth) break;
            if (k == count) return Finish(position, fraction, static_cast<int32_t>(lower + i), f, rate.openRounding, count);
            const int32_t e = static_cast<int32_t>(plainOffset);
            EmitInterpolated<Format, L, long double>(plain, ReadPair{e, e + 1}, f, out, k);
        }

        // The full test, as the step's direction and the window ask.
        // The sign of the step (as a float, rounded downward): a finite
        // product keeps the sign of its factors exactly, and a rate that is
        // not finite steps by +0 times the scale.
        const float crossing = rates[k - 1];
        const bool backwardStep = (std::isfinite(crossing) && std::signbit(crossing)) != std::signbit(scale);
        bool wrapped = false;
        bool forward = true;
        if (kBothBounds || backwardStep) {
            if (i < 0) {
                wrapped = true;
                forward = false;
            }
        }
        if (!wrapped && (kBothBounds || !backwardStep)) {
            const Index at = lower + i;
            const uint32_t fractionBits = static_cast<uint32_t>(2 * std::llrint(f * 0x1p31L));
            wrapped = at > upper || (at == upper && fractionBits >= window.loopFraction);
        }
        if (wrapped) {
            const double refreshed = static_cast<double>(
                BoundedStep(FiniteRate(rates[k - 1]) * static_cast<long double>(rate.signedScale)));
            signedRate = refreshed;
            const uint32_t fractionBits = static_cast<uint32_t>(2 * std::llrint(f * 0x1p31L));
            int64_t joined = Join(static_cast<int32_t>(lower + i), fractionBits);
            joined += forward ? -static_cast<int64_t>(window.loopFraction) : static_cast<int64_t>(window.loopFraction);
            position = WholePart(joined);
            fraction = FractionPart(joined);
            std::fesetround(rate.openRounding);
            return {k, true, forward};
        }
        if (k == count) return Finish(position, fraction, static_cast<int32_t>(lower + i), f, rate.openRounding, count);
        EmitInterpolated<Format, L, long double>(channels, PairAt<true>(static_cast<int32_t>(lower + i), channels.last),
                                                 f, out, k);
    }
}

template <class Format, Layout L, bool kBothBounds, class Index>
RunEnd HighLoopOf(const Channels<Format>& channels, int32_t& position, uint32_t& fraction, const Window& window,
                  const HighRate& rate, double& signedRate, RunOutputs out, int32_t count) {
    std::fesetround(FE_DOWNWARD);
    const uint32_t plainBits = PlainRateBits(rate.scale);
    if (AllPlain(rate.rate, count, plainBits))
        return HighLoop<Format, L, kBothBounds, Index, true>(channels, position, fraction, window, rate, signedRate,
                                                             out, count, plainBits);
    return HighLoop<Format, L, kBothBounds, Index, false>(channels, position, fraction, window, rate, signedRate, out,
                                                          count, plainBits);
}

}  // namespace

template <class Format, Layout L, bool kBothBounds>
RunEnd RunHigh(const SampleView& view, int32_t& position, uint32_t& fraction, const Window& window,
               const HighRate& rate, double& signedRate, RunOutputs out, int32_t count) {
    if (count <= 0) {
        // Nothing to play: the position is the window's lower bound, as a run
        // that stopped before its first sample leaves it.
        position = window.lower;
        fraction = 0;
        std::fesetround(rate.openRounding);
        return {count, false, true};
    }
    const Channels<Format> channels = ChannelsOf<Format, L>(view);
    if (Narrow(window.lower) && Narrow(window.upper) && Narrow(position))
        return HighLoopOf<Format, L, kBothBounds, int32_t>(channels, position, fraction, window, rate, signedRate,
                                                          out, count);
    return HighLoopOf<Format, L, kBothBounds, int64_t>(channels, position, fraction, window, rate, signedRate, out,
                                                      count);
}

#define PLAYBACK_INSTANTIATE(Format, L, kBothBounds)                                                   \
    template RunEnd RunHigh<Format, L, kBothBounds>(const SampleView&, int32_t&, uint32_t&, const Window&, \
                                                    const HighRate&, double&, RunOutputs, int32_t);
PLAYBACK_INSTANTIATE(Int16Samples, Layout::One, false)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Sum, false)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Both, true)
PLAYBACK_INSTANTIATE(Int16Samples, Layout::Stereo, true)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::One, false)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Sum, false)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Both, true)
PLAYBACK_INSTANTIATE(FloatSamples, Layout::Stereo, true)
#undef PLAYBACK_INSTANTIATE

}  // namespace playback
