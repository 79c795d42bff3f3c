// The GUI-to-DSP value converter's pin indices, the same in both builds.
// Both pins are DSP-side pins, so their slots equal their indices.
#pragma once

#include <cstdint>

namespace value_source {

enum Pin : int32_t {
    kVoltsPin = 0,  // the output stream
    kValuePin = 1,  // the GUI value, shared with the DSP side
    kPinCount,
};

}  // namespace value_source
