// The fourteen stage curves f(phase) and the per-sample loops that render a
// stage as start + delta * f(phase). Each curve has its own loop, chosen once
// per run; everything is single precision.
#pragma once

#include <cmath>
#include <cstdint>

namespace contoura {

enum StageShape : int32_t {
    kLinear = 0,
    kExp,
    kInvExp,
    kExp2,
    kInvExp2,
    kRoot,
    kInvRoot,
    kExpRoot,
    kInvExpRoot,
    kSCurve,
    kInvSCurve,
    kSCurve2,
    kInvSCurve2,
    kStep,
    kShapeCount
};

// Square root of 1 - phase. Accumulated increments can carry the phase a
// little past 1; the root then sees 0 rather than a negative number.
inline float RootOfRest(float phase) {
    const float rest = 1.0f - phase;
    return std::sqrt(rest > 0.0f ? rest : 0.0f);
}

template <int S>
inline float Curve(float i) {
    const float d = i - 0.5f;
    if constexpr (S == kLinear) return i;
    if constexpr (S == kExp) return i * i;
    if constexpr (S == kInvExp) { const float r = 1.0f - i; return 1.0f - r * r; }
    if constexpr (S == kExp2) { const float s = i * i; return s * s; }
    if constexpr (S == kInvExp2) { const float r = 1.0f - i; const float s = r * r; return 1.0f - s * s; }
    if constexpr (S == kRoot) return 1.0f - RootOfRest(i);
    if constexpr (S == kInvRoot) return std::sqrt(i);
    if constexpr (S == kExpRoot) { const float u = 1.0f - RootOfRest(i); return u * u; }
    if constexpr (S == kInvExpRoot) { const float u = 1.0f - std::sqrt(i); return 1.0f - u * u; }
    if constexpr (S == kSCurve) return 0.5f + 2.0f * d * std::fabs(d);
    if constexpr (S == kInvSCurve) return i + d - 2.0f * d * std::fabs(d);
    if constexpr (S == kSCurve2) return 0.5f + 4.0f * d * d * d;
    if constexpr (S == kInvSCurve2) {
        if (i < 0.5f) { const float s = 4.0f * i * i; return 0.5f * s * s; }
        const float r = 2.0f - 2.0f * i;
        const float s = r * r;
        return 1.0f - 0.5f * s * s;
    }
    return i;
}

// Writes count samples start + delta * f(phase), advancing phase by increment
// after each one.
template <int S>
inline void RenderCurve(float* out, int32_t count, float start, float delta, float& phase, float increment) {
    float p = phase;
    for (int32_t n = 0; n < count; ++n) {
        out[n] = start + delta * Curve<S>(p);
        p += increment;
    }
    phase = p;
}

// A Step stage holds its level for its whole length; its phase stays where
// it is (the step marker).
inline void RenderStep(float* out, int32_t count, float level) {
    for (int32_t n = 0; n < count; ++n) out[n] = level;
}

// One run of a stage of any shape; a shape outside the list renders as Linear.
inline void RenderShape(int32_t shape, float* out, int32_t count, float start, float delta, float& phase,
                        float increment) {
    switch (shape) {
    case kExp: RenderCurve<kExp>(out, count, start, delta, phase, increment); break;
    case kInvExp: RenderCurve<kInvExp>(out, count, start, delta, phase, increment); break;
    case kExp2: RenderCurve<kExp2>(out, count, start, delta, phase, increment); break;
    case kInvExp2: RenderCurve<kInvExp2>(out, count, start, delta, phase, increment); break;
    case kRoot: RenderCurve<kRoot>(out, count, start, delta, phase, increment); break;
    case kInvRoot: RenderCurve<kInvRoot>(out, count, start, delta, phase, increment); break;
    case kExpRoot: RenderCurve<kExpRoot>(out, count, start, delta, phase, increment); break;
    case kInvExpRoot: RenderCurve<kInvExpRoot>(out, count, start, delta, phase, increment); break;
    case kSCurve: RenderCurve<kSCurve>(out, count, start, delta, phase, increment); break;
    case kInvSCurve: RenderCurve<kInvSCurve>(out, count, start, delta, phase, increment); break;
    case kSCurve2: RenderCurve<kSCurve2>(out, count, start, delta, phase, increment); break;
    case kInvSCurve2: RenderCurve<kInvSCurve2>(out, count, start, delta, phase, increment); break;
    case kStep: RenderStep(out, count, start); break;
    default: RenderCurve<kLinear>(out, count, start, delta, phase, increment); break;
    }
}

}  // namespace contoura
