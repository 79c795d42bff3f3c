// QV_Reelgo_KRV2's pin indices. Every pin is a DSP-side pin, so these are
// its slot numbers too.
#pragma once

#include <cstdint>

namespace reelgo {

enum Pin : int32_t {
    kLink = 0,
    kRate,
    kGate,
    kSampleNumber,
    kPlaybackMode,
    kLeft,
    kRight,
    kRoot,
    kAccuracy,
    kWaveQuality,
    kActive,
    kPositionMode,
    kIndicator,
    kPinCount,
};

}  // namespace reelgo
