// QV_Voxspread's pin indices. Every pin is a DSP-side pin, so these are its
// slot numbers too.
#pragma once

#include <cstdint>

namespace voxspread {

enum Pin : int32_t {
    kGateIn = 0,
    kPitchIn = 1,
    kDetune = 2,
    kVoices = 3,
    kPitchOut = 4,
    kIdOut = 5,
    kModOut = 6,
    kChoiceOut = 7,
    kDetuneMode = 8,
    kStretch = 9,
    kPinCount,
};

}  // namespace voxspread
