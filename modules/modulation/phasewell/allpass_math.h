// The arithmetic of one all-pass sample that does not depend on the module's
// state: splitting a delay into whole samples and a fraction, the damping
// filter and the small-value guard of the feedback.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "float_to_int.h"

namespace allpass {

// A delay in samples: whole part (taken modulo 2^32, so it wraps with the
// line mask) and the fraction towards the next older sample.
struct DelaySplit {
    uint32_t whole;
    float fraction;
};

// Truncates toward zero. A NaN or out-of-range delay saturates and reads
// whole samples only, so the interpolation never sees a fraction outside (-1, 1).
inline DelaySplit SplitDelay(float samples) {
    const int32_t whole = SaturatingTruncate(samples);
    const float fraction = samples - static_cast<float>(whole);
    return {static_cast<uint32_t>(whole), std::fabs(fraction) < 1.0f ? fraction : 0.0f};
}

// Zero in place of a subnormal state: a decaying filter in silence would
// otherwise go on computing on subnormal numbers, which are slow.
inline float FlushSubnormal(float value) { return std::fabs(value) < FLT_MIN ? 0.0f : value; }

// One-pole damping: the state moves towards v by the fraction 1 - d.
inline float Damp(float v, float state, float d) { return FlushSubnormal(v - (v - state) * d); }

// Subtracting and adding back 1e-5 turns feedback values far below it into 0.
inline float GuardSmall(float e) {
    constexpr float kGuard = 1.0e-5f;
    return (e - kGuard) + kGuard;
}

}  // namespace allpass
