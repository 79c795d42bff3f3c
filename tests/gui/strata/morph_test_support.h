// What the morph bank's tests share: the pin numbers of the 32-preset
// build and the stored preset text, written out here as the format says.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "morph_pins.h"

namespace morph_test {

using Levels = std::array<float, 16>;

// The 32-preset build's pin numbers, which the tests use.
constexpr strata::MorphPins kPins{32};

constexpr const char* kX32 = "QV_GUI_Ext_Strata_16_Morph_x32";
constexpr const char* kX8 = "QV_GUI_Ext_Strata_16_Morph_x8";
constexpr const char* kSingle = "QV_GUI_Ext_Strata_16_Morph";

inline std::string PresetText(const Levels& levels) {
    std::string text;
    for (float level : levels) {
        uint32_t w;
        std::memcpy(&w, &level, sizeof w);
        text += static_cast<char>((w & 0x7F) + 1);
        text += static_cast<char>((w >> 7 & 0x7F) + 1);
        text += static_cast<char>((w >> 14 & 0x7F) + 1);
        text += static_cast<char>((w >> 21 & 0x7F) + 1);
        text += static_cast<char>((w >> 28) + 1);
    }
    return text;
}

inline Levels LevelsOf(const std::string& text) {
    Levels levels{};
    for (size_t i = 0; i < 16 && i * 5 + 4 < text.size(); ++i) {
        uint32_t w = 0;
        for (int k = 0; k < 5; ++k) w |= static_cast<uint32_t>(static_cast<uint8_t>(text[i * 5 + k] - 1)) << (7 * k);
        std::memcpy(&levels[i], &w, sizeof w);
    }
    return levels;
}

inline Levels OneLevel(int32_t level, float value) {
    Levels levels{};
    levels[static_cast<size_t>(level)] = value;
    return levels;
}

}  // namespace morph_test
