// The saturating conversions against their rule, written out plainly: NaN
// gives 0, values beyond the integer's range its limits, everything else
// truncates toward zero. Special values, both ends of the range bit by bit,
// and a sweep over random float and double bit patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "float_to_int.h"

namespace {

int32_t TruncateRule(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t RoundRule(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::nearbyint(value));
}

int16_t RoundInt16Rule(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<int16_t>(std::nearbyint(value));
}

double DoubleFromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float FloatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(FloatToInt, SaturatingTruncateFollowsItsRuleEverywhere) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 0.999999, -0.999999, 1.0, -1.0, 1.5, -1.5, 2.5, -2.5,
                                  1e-310, -1e-310, 1e300, -1e300, inf, -inf,
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                  DoubleFromBits(0x7FF0000000000001ull), DoubleFromBits(0xFFF8000000000123ull),
                                  static_cast<double>(std::numeric_limits<float>::max())};
    // Around both ends of the range and around -2^31, whose truncation is
    // the same bit pattern as the overflow result of the processor's conversion.
    for (double edge : {2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 4294967296.0, -4294967296.0}) {
        double below = edge, above = edge;
        for (int step = 0; step < 40; ++step) {
            values.push_back(below);
            values.push_back(above);
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
        }
        for (double offset : {-1.0, -0.75, -0.5, -0.25, 0.25, 0.5, 0.75, 1.0}) values.push_back(edge + offset);
    }
    for (double v : values) {
        EXPECT_EQ(SaturatingTruncate(v), TruncateRule(v)) << v;
        EXPECT_EQ(SaturatingTruncate(static_cast<float>(v)), TruncateRule(static_cast<float>(v))) << v;
    }
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double d = DoubleFromBits(state);
        ASSERT_EQ(SaturatingTruncate(d), TruncateRule(d)) << d;
        // Every float exponent, and float bit patterns near the integer range.
        const float f = FloatFromBits(static_cast<uint32_t>(state >> 32));
        ASSERT_EQ(SaturatingTruncate(f), TruncateRule(f)) << f;
        const float g = FloatFromBits((0x4F000000u - 0x400u + static_cast<uint32_t>(state & 0x7FFu)) |
                                      (static_cast<uint32_t>(state >> 63) << 31));
        ASSERT_EQ(SaturatingTruncate(g), TruncateRule(g)) << g;
    }
}

// Ties go to even in both roundings, whether the compiler calls the C
// library or uses the processor's conversion for them.
TEST(FloatToInt, RoundingsGoToNearestWithTiesToEven) {
    std::vector<double> values = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                  32766.5, 32767.5, -32767.5, -32768.5, 32767.4, -32768.4, 2147483646.5,
                                  -2147483647.5, 1e10, -1e10, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 100000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Halves and quarters around the 16-bit range, and any double.
        values.push_back(static_cast<double>(static_cast<int32_t>(state % 160000u) - 80000) * 0.25);
        values.push_back(DoubleFromBits(state));
    }
    for (double v : values) {
        ASSERT_EQ(SaturatingRound(v), RoundRule(v)) << v;
        ASSERT_EQ(SaturatingRoundInt16(v), RoundInt16Rule(v)) << v;
    }
}

// A 64-bit value is clamped before it is narrowed: values beyond 32 bits land
// on the bounds, not on their low 32 bits.
TEST(FloatToInt, ClampIntTakesWideValuesWhole) {
    struct Case {
        int64_t value;
        int32_t low, high, expected;
    };
    const Case cases[] = {
        {-1, 0, 9, 0},           {10, 0, 9, 9},
        {5, 0, 9, 5},            {int64_t{1} << 32, 0, 9, 9},
        {(int64_t{1} << 32) + 3, 0, 9, 9}, {-(int64_t{1} << 32) + 3, 0, 9, 0},
        {INT64_MIN, -5, 5, -5},  {INT64_MAX, -5, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampInt(c.value, c.low, c.high), c.expected) << c.value;
    EXPECT_EQ(ClampInt(int32_t{-7}, -5, 5), -5);
}

}  // namespace
