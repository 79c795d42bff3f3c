// The DSP-to-GUI value converter's pin indices, the same in all three
// builds. The two inputs are DSP-side pins (slots 0 and 1); the display pin
// is a GUI pin.
#pragma once

#include <cstdint>

namespace value_display {

enum Pin : int32_t {
    kUpdateOnStartPin = 0,
    kVoltsPin = 1,
    kDisplayPin = 2,
    kPinCount,
};

}  // namespace value_display
