// The text in which a morph preset's 16 levels travel through its hidden
// "ES" pin and the patch: 80 characters, five per level, level 1 first.
// Each level's 32 float bits are cut into groups of 7, 7, 7, 7 and 4 bits,
// low bits first, and every group is stored plus 1, so the text never holds
// a NUL. Both objects of the module read the text alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "morph_pins.h"

namespace strata {

constexpr size_t kCharsPerLevel = 5;
constexpr size_t kPresetTextLength = kCharsPerLevel * kLevels;  // 80

// The preset's text with its terminating NUL.
struct PresetText {
    char chars[kPresetTextLength + 1];
};

// Two levels hold the same stored value: their 32 bits are equal (so 0 and
// -0 differ, and a NaN equals its own bits).
inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

PresetText EncodePresetText(const float (&levels)[kLevels]);

// Decodes a stored text into levels. A null or empty text decodes nothing
// and returns false. A text shorter than 80 characters is read up to its
// end, the missing characters counting as the value 1 (zero bits); a longer
// one only by its first 80. A level whose bits are not a finite number
// (only a damaged text holds one) reads as 0.
bool DecodePresetText(const char* text, float (&levels)[kLevels]);

}  // namespace strata
