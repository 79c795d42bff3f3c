// Float pin values become integers only through these: NaN gives 0, values
// beyond the integer's range give its limits, never undefined behaviour.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// Truncates toward zero, saturating. The processor's conversion is exact for
// every value in range and gives 0x80000000 for NaN and for values beyond it;
// only that result (also the truncation of -2^31 itself) takes the checks.
inline int32_t SaturatingTruncate(double value) {
    const int32_t truncated = _mm_cvttsd_si32(_mm_set_sd(value));
    if (truncated != std::numeric_limits<int32_t>::min()) return truncated;
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Truncates toward zero to 64 bits, saturating.
inline int64_t SaturatingTruncate64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Rounds to nearest, ties to even (the current rounding mode), saturating.
// lrint rather than nearbyint, as below: inside the range both give the same
// integer, and lrint becomes one conversion instruction.
inline int32_t SaturatingRound(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::lrint(value));
}

// Rounds to nearest, ties to even (the current rounding mode), into the
// 16-bit sample range. lrint, not nearbyint: the same result, without the
// saving of the floating-point environment that makes nearbyint slow per sample.
inline int16_t SaturatingRoundInt16(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<int16_t>(std::lrint(value));
}

// Clamps an integer into [low, high].
inline int32_t ClampInt(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}
// A 64-bit sum clamped into a 32-bit window, before it is narrowed. Only an
// int64_t takes this form, so other integer types keep the one above.
template <class Wide, std::enable_if_t<std::is_same<Wide, int64_t>::value, int> = 0>
inline int32_t ClampInt(Wide value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : static_cast<int32_t>(value));
}
