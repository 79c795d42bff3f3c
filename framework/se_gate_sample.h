// Gates and pulses: a sample is high when its sign bit is clear and it is not
// zero. So -0.0 is low, and so is a NaN with its sign bit set; a rising edge
// is a high sample after one that is not.
#pragma once

#include <cstdint>
#include <cstring>

inline bool SEGateSampleHigh(float sample) {
    int32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return bits > 0;  // as a signed word: sign clear and not zero
}
