// What the morph bank's tests share: the pin numbers of the 32-preset
// build and the stored preset text, written out here as the format says.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace morph_test {

using Levels = std::array<float, 16>;

// The 32-preset build.
enum : int32_t {
    kMorphTime = 32,
    kMorphMode = 33,
    kUserPreset = 34,
    kPresetChangesGui = 35,
    kHighlightLevel = 36,
    kFirstOutput = 37,
    kEditPreset = 53,
    kCopyFrom = 54,
    kFirstLevel = 55,
    kDisplayMode = 71,
    kEditResolution = 72,
    kDisplayStart = 73,
    kLevelsDisplayed = 74,
    kHighlightMode = 75,
    kBackgroundRed = 76,
    kBarsRed = 79,
    kTextRed = 82,
    kHighlightRed = 85,
    kFirstLevelName = 88,
    kFxMode = 104,
    kBackgroundAlpha = 105,
    kBarsAlpha = 106,
    kTextAlpha = 107,
    kHighlightAlpha = 108,
    kShadingRed = 109,
    kShadingX = 113,
    kShadingY = 114,
};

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
