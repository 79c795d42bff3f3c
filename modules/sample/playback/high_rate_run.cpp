// Runs whose rate is taken per sample. The position is kept relative to the
// window's lower bound in long double (64-bit significand on x86), and the
// whole loop rounds toward minus infinity, the store of each output included;
// the rounding mode in force when the module opened is loaded again before
// the run returns, on a wrap as well. This file is built with -frounding-math, and
// with -fno-math-errno so that those conversions stay single instructions.
#include <cfenv>
#include <cmath>

#include "sample_reads.h"

namespace playback {
namespace {

// A rate sample that is not finite counts as 0.
inline long double FiniteRate(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

inline long double BoundedStep(long double d) {
    const long double limit = kMaxRate;
    return d > limit ? limit : (d < -limit ? -limit : d);
}

}  // namespace

template <class Format, Layout L, bool kBothBounds>
RunEnd RunHigh(const SampleView& view, int32_t& position, uint32_t& fraction, const Window& window,
               const HighRate& rate, double& signedRate, RunOutputs out, int32_t count) {
    const Channels<Format> channels = ChannelsOf<Format, L>(view);
    const int64_t lower = window.lower;
    const int64_t upper = window.upper;
    const long double scale = rate.scale;
    long double x = static_cast<long double>(static_cast<int64_t>(position) - lower) +
                    static_cast<long double>(fraction >> 1) * 0x1p-31L;
    int64_t i = 0;
    long double f = 0.0L;

    std::fesetround(FE_DOWNWARD);
    for (int32_t k = 0; k < count; ++k) {
        // Conversions round downward here, so each one is floor().
        i = std::llrint(x);
        f = x - static_cast<long double>(i);
        const int32_t e = static_cast<int32_t>(lower + i);
        EmitInterpolated<Format, L, long double>(channels, PairAt<true>(e, channels.last), f, out, k);

        const long double d = BoundedStep(FiniteRate(rate.rate[k]) * scale);
        x += d;
        i = std::llrint(x);
        f = x - static_cast<long double>(i);
        bool wrapped = false;
        bool forward = true;
        const bool backwardStep = std::signbit(static_cast<float>(d));
        if (kBothBounds || backwardStep) {
            if (i < 0) {
                wrapped = true;
                forward = false;
            }
        }
        if (!wrapped && (kBothBounds || !backwardStep)) {
            const int64_t at = lower + i;
            const uint32_t fractionBits = static_cast<uint32_t>(2 * std::llrint(f * 0x1p31L));
            wrapped = at > upper || (at == upper && fractionBits >= window.loopFraction);
        }
        if (wrapped) {
            const double refreshed =
                static_cast<double>(BoundedStep(FiniteRate(rate.rate[k]) * static_cast<long double>(rate.signedScale)));
            signedRate = refreshed;
            const uint32_t fractionBits = static_cast<uint32_t>(2 * std::llrint(f * 0x1p31L));
            int64_t joined = Join(static_cast<int32_t>(lower + i), fractionBits);
            joined += forward ? -static_cast<int64_t>(window.loopFraction) : static_cast<int64_t>(window.loopFraction);
            position = WholePart(joined);
            fraction = FractionPart(joined);
            std::fesetround(rate.openRounding);
            return {k + 1, true, forward};
        }
    }
    std::fesetround(rate.openRounding);
    // Written back rounded to nearest; a fraction that rounds up to a whole
    // element carries into the position.
    const uint64_t halves = static_cast<uint64_t>(std::nearbyint(f * 0x1p31L));
    const int64_t joined = Join(static_cast<int32_t>(lower + i), 0) + static_cast<int64_t>(2 * halves);
    position = WholePart(joined);
    fraction = FractionPart(joined);
    return {count, false, true};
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
