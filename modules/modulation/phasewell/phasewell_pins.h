// QV_Phasewell's pin indices. Every pin is a DSP-side pin, so these are its
// slot numbers too.
#pragma once

#include <cstdint>

namespace phasewell {

enum Pin : int32_t {
    kAudioIn = 0,
    kDelayTime = 1,
    kFeedback = 2,
    kDamping = 3,
    kDelayOut = 4,
    kMode = 5,
    kTimeMode = 6,
    kActive = 7,
    kMaxDelay = 8,
    kMonoMode = 9,
    kGate = 10,
    kPinCount,
};

}  // namespace phasewell
