// The envelope's stage count in this build and its pin indices. Every pin
// before the info pin gets an SEPin, so these are slot numbers too.
#pragma once

#include <cstdint>

#ifndef CONTOURA_STAGES
#error "CONTOURA_STAGES selects the build: 16 or 8"
#endif

namespace contoura {

constexpr int32_t N = CONTOURA_STAGES;
static_assert(N == 16 || N == 8, "the envelope is built with 16 or 8 stages");

enum : int32_t {
    kPinGate = 0,
    kPinTimeScaler,
    kPinLevelScaler,
    kPinOut,
    kPinSustain,
    kPinRepeat,
    kPinStartLevel,
    kPinFirstLevel,
    kPinFirstTime = kPinFirstLevel + N,
    kPinFirstShape = kPinFirstTime + N,
    kPinTimeMode = kPinFirstShape + N,
    kPinRetriggerMode,
    kPinRepeatMode,
    kPinGateMode,
    kPinFastMode,
    kPinActive,
    kPinDisplayRate,
    kPinInfo,
};

}  // namespace contoura
