// The reset and randomiser's pin indices. The three trigger inputs are the
// DSP-side pins, so their slots equal their indices; the rest are GUI pins.
#pragma once

#include <cstdint>

namespace tamblor {

enum Pin : int32_t {
    kRandomTriggerPin = 0,
    kResetTriggerPin = 1,
    kMemoriseTriggerPin = 2,
    kResetValuePin = 3,
    kDoubleClickTimePin = 4,
    kMouseDownPin = 5,
    kAnimationPin = 6,
    kPinCount,
};

constexpr int32_t kTriggerCount = 3;  // the trigger inputs, pins and slots 0-2

}  // namespace tamblor
