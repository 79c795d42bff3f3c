// QV_Probefacts_KRV2's pin indices. Every pin is a DSP-side pin, so these are
// its slot numbers too.
#pragma once

#include <cstdint>

namespace probefacts {

enum Pin : int32_t {
    kLink = 0,
    kSampleNumber = 1,
    kStart = 2,
    kEnd = 3,
    kLoopStart = 4,
    kLoopEnd = 5,
    kLoopFraction = 6,
    kLoopMode = 7,
    kPlayMode = 8,
    kZeroCross = 9,
    kMaxLoopIndex = 10,
    kScaler = 11,
    kTimeMode = 12,
    kTotalTime = 13,
    kMonoStereo = 14,
    kLoopSize = 15,
    kPinCount,
};

}  // namespace probefacts
