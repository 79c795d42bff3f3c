// QV_Tallyrun16's pin indices. Every pin is a DSP-side pin, so these are its
// slot numbers too.
#pragma once

#include <cstdint>

namespace tallyrun {

constexpr int32_t kShiftCount = 16;  // groove shifts 1 to 16

enum Pin : int32_t {
    kPulseIn = 0,
    kStart = 1,
    kEnd = 2,
    kStep = 3,
    kMode = 4,
    kResetTo = 5,
    kIndexOut = 6,
    kActive = 7,
    kRandomSeed = 8,
    kHumanise = 9,
    kDelay = 10,
    kGrooveMode = 11,
    kGrooveWrap = 12,
    kGrooveDepth = 13,
    kTempo = 14,
    kFirstShift = 15,
    kTransportReset = kFirstShift + kShiftCount,  // 31
    kPinCount,
};

}  // namespace tallyrun
