// The gate test on the bit patterns that tell it from a plain "> 0": both
// zeros, the smallest values either side, infinities and NaNs of both signs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "se_gate_sample.h"

namespace {

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(GateSample, HighWhenTheSignIsClearAndTheSampleIsNotZero) {
    const struct {
        uint32_t bits;
        bool high;
    } cases[] = {
        {0x00000000u, false},  // +0.0
        {0x80000000u, false},  // -0.0
        {0x00000001u, true},   // the smallest denormal
        {0x80000001u, false},  // its negative
        {0x3F800000u, true},   // 1.0
        {0xBF800000u, false},  // -1.0
        {0x7F800000u, true},   // +infinity
        {0xFF800000u, false},  // -infinity
        {0x7FC00000u, true},   // a NaN with its sign clear
        {0xFFC00000u, false},  // a NaN with its sign set
    };
    for (const auto& c : cases) EXPECT_EQ(SEGateSampleHigh(FromBits(c.bits)), c.high) << std::hex << c.bits;
}

}  // namespace
