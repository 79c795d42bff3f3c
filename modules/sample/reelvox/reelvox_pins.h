// QV_Reelvox_KRV2's pin indices. Every pin is a DSP-side pin, so these are
// its slot numbers too.
#pragma once

#include <cstdint>

namespace reelvox {

enum Pin : int32_t {
    kLink = 0,
    kRate,
    kGate,
    kSampleNumber,
    kOut,
    kRoot,
    kAccuracy,
    kStereoMode,
    kWaveQuality,
    kActive,
    kParameters,
    kUserLoopMode,
    kUserPlayMode,
    kUserStart,
    kUserEnd,
    kUserLoopStart,
    kUserLoopEnd,
    kUserLoopFraction,
    kUserZeroCross,
    kLoopShiftIndex,
    kStartShift,
    kPositionMode,
    kIndicator,
    kStatusMode,
    kCountWrap,
    kStatusOut,
    kLoopSizeOverride,
    kJump,
    kPinCount,
};

}  // namespace reelvox
