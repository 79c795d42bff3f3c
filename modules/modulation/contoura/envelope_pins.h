// The envelope's pin indices. The first seven pins are the same in every
// build; after them come a run of Level, Time and Shape pins of one pin per
// stage, so where the later pins lie follows the build's stage count. Every
// pin before the info pin gets an SEPin, so these are slot numbers too.
#pragma once

#include <cstdint>

namespace contoura {

enum FixedPin : int32_t {
    kPinGate = 0,
    kPinTimeScaler,
    kPinLevelScaler,
    kPinOut,
    kPinSustain,
    kPinRepeat,
    kPinStartLevel,
};

// The pins of a build with this many stages; k counts stages from 1.
struct EnvelopePins {
    int32_t stages;

    constexpr int32_t Level(int32_t k) const { return kPinStartLevel + k; }
    constexpr int32_t Time(int32_t k) const { return Level(stages) + k; }
    constexpr int32_t Shape(int32_t k) const { return Time(stages) + k; }
    constexpr int32_t TimeMode() const { return Shape(stages) + 1; }
    constexpr int32_t RetriggerMode() const { return TimeMode() + 1; }
    constexpr int32_t RepeatMode() const { return TimeMode() + 2; }
    constexpr int32_t GateMode() const { return TimeMode() + 3; }
    constexpr int32_t FastMode() const { return TimeMode() + 4; }
    constexpr int32_t Active() const { return TimeMode() + 5; }
    constexpr int32_t DisplayRate() const { return TimeMode() + 6; }
    constexpr int32_t Info() const { return TimeMode() + 7; }  // the GUI pin "QV_Envelope Info>", the last
    constexpr int32_t Count() const { return Info() + 1; }
};

}  // namespace contoura
