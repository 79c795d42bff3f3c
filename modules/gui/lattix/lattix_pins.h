// The switch grid's pin indices, shared by its DSP and GUI objects. The
// DSP-side pins (Data_Store, the preset and the switch outputs) come first,
// so their slots equal their indices.
#pragma once

#include <cstdint>

namespace lattix {

constexpr int32_t kSwitchCount = 64;
constexpr int32_t kPresetCount = 8;

enum Pin : int32_t {
    kDataStorePin = 0,            // "Data_Store": every preset's switches as text
    kPresetPin = 1,               // "Preset (1-8)"
    kFirstSwitchOutputPin = 2,    // "Switch 1" .. "Switch 64"
    kLastSwitchOutputPin = kFirstSwitchOutputPin + kSwitchCount - 1,
    kBackgroundRedPin = 66,       // red, green, blue, alpha
    kBoxRedPin = 70,              // red, green, blue, alpha
    kDisplayStartPin = 74,        // "Display Start Level #": item values 0-63
    kLevelsDisplayedPin = 75,     // "# Levels Displayed": item values 1-64
    kFirstLevelPin = 76,          // "Level 1" .. "Level 64": 0 or 10 V per switch
    kLastPin = kFirstLevelPin + kSwitchCount - 1,
    kPinCount,
};

}  // namespace lattix
