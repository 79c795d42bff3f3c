/*
 * Converts between 16 floats and their text form by moving raw bits, so finite levels come back
 * bit for bit. Encoder and decoder share one shift table and must keep the same group order.
 */
#include "morph_preset_text.h"

#include <cmath>
#include <cstring>

namespace strata {

namespace {

constexpr int kGroupShift[kCharsPerLevel] = {0, 7, 14, 21, 28};

uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

PresetText EncodePresetText(const float (&levels)[kLevels]) {
    PresetText text;
    for (size_t level = 0; level < kLevels; ++level) {
        const uint32_t bits = BitsOf(levels[level]);
        for (size_t group = 0; group < kCharsPerLevel; ++group) {
            // For 1.0f, bits 0x3F800000, the groups are 0, 0, 0, 124 and 3, stored as 1, 1, 1, 125
            // and 4.
            const uint32_t value = (bits >> kGroupShift[group]) & 0x7Fu;  // the last group holds 4 bits
            text.chars[level * kCharsPerLevel + group] = static_cast<char>(value + 1);
        }
    }
    text.chars[kPresetTextLength] = '\0';
    return text;
}

bool DecodePresetText(const char* text, float (&levels)[kLevels]) {
    if (text == nullptr || text[0] == '\0') return false;
    unsigned char stored[kPresetTextLength];
    std::memset(stored, 1, sizeof stored);
    // Stored values reach 128, beyond a signed char, so they are handled as unsigned bytes.
    for (size_t i = 0; i < kPresetTextLength && text[i] != '\0'; ++i) stored[i] = static_cast<unsigned char>(text[i]);
    for (size_t level = 0; level < kLevels; ++level) {
        uint32_t bits = 0;
        for (size_t group = 0; group < kCharsPerLevel; ++group) {
            const uint32_t value = static_cast<uint8_t>(stored[level * kCharsPerLevel + group] - 1);
            bits |= value << kGroupShift[group];
        }
        const float value = FloatOf(bits);
        // Keeps infinities and NaNs out of the levels.
        levels[level] = std::isfinite(value) ? value : 0.0f;
    }
    return true;
}

}  // namespace strata
