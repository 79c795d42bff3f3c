// QV_Lumetrace2_GUI's pin indices. Pins 0 to 8 are the DSP object's
// (their slot numbers equal their indices); 9 to 34 are GUI pins.
#pragma once

#include <cstdint>

namespace lumetrace {

enum Pin : int32_t {
    kLinkPin = 0,
    kSampleNumberPin = 1,
    kFileNamePin = 2,
    kStereoModePin = 3,
    kNormalisePin = 4,
    kLofiPin = 5,
    kInvertPin = 6,
    kReversePin = 7,
    kUpdateRatePin = 8,
    kStartPercentPin = 9,
    kSizePercentPin = 10,
    kLoopStartPercentPin = 11,
    kLoopEndPercentPin = 12,
    kBackgroundRedPin = 13,
    kBackgroundGreenPin = 14,
    kBackgroundBluePin = 15,
    kWaveRedPin = 16,
    kWaveGreenPin = 17,
    kWaveBluePin = 18,
    kLoopRedPin = 19,
    kLoopGreenPin = 20,
    kLoopBluePin = 21,
    kDisplayModePin = 22,
    kWaveModePin = 23,
    kDisplayActivePin = 24,
    kFxModePin = 25,
    kBackgroundAlphaPin = 26,
    kWaveAlphaPin = 27,
    kLoopAlphaPin = 28,
    kShadingRedPin = 29,
    kShadingGreenPin = 30,
    kShadingBluePin = 31,
    kShadingAlphaPin = 32,
    kShadingXPin = 33,
    kShadingYPin = 34,
    kPinCount = 35,
};

}  // namespace lumetrace
