// Detune offsets of a unison voice, in detune steps, by detune mode and the
// voice's index among the voices gated on the same pitch.
#pragma once

#include <cstdint>

namespace unison {

enum EffectiveMode : int16_t {
    kClassic = 0,     // rising: 0, 1, 2, 3 ...
    kCentralA = 1,    // root fixed: 0, -1, 2, -3 ...
    kCentralB = 2,    // root detunes: 1, -1, 2, -2 ...
    kSpreadOdd = 3,   // balanced, odd voice count: 0, 1, -1, 2, -2 ...
    kSpreadEven = 4,  // balanced, even voice count: -1, 1, -2, 2 ...
};

// "Detune Mode" and "Voices in Unison" give the mode in force; a mode outside
// the list detunes as Classic.
inline EffectiveMode EffectiveModeOf(int16_t detuneMode, int16_t voices) {
    switch (detuneMode) {
    case kClassic: return kClassic;
    case kCentralA: return kCentralA;
    case kCentralB: return kCentralB;
    case 3: return voices % 2 != 0 ? kSpreadOdd : kSpreadEven;
    default: return kClassic;
    }
}

// Halves drop the remainder; i is at least 0.
inline int32_t Offset(int16_t mode, int32_t i) {
    const bool odd = i % 2 != 0;
    switch (mode) {
    case kCentralA: return odd ? -i : i;
    case kCentralB: return odd ? -(i / 2 + 1) : i / 2 + 1;
    case kSpreadOdd: return i == 0 ? 0 : (odd ? (i + 1) / 2 : -(i / 2));
    case kSpreadEven: return odd ? (i + 1) / 2 : -((i + 2) / 2);
    case kClassic:
    default: return i;
    }
}

}  // namespace unison
