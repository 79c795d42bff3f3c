// Pin numbers of the morph bank for a build with a given preset count. The
// pins run in one order in every build: the presets' "ES" texts, the DSP
// inputs, the 16 level outputs, then the GUI pins; a single-preset build
// has no preset-selection pins. -1 marks a pin the build lacks. The DSP
// object's pin table (morph_dsp.h) describes the pins in this order and
// checks its pin count and slots against these numbers.
#pragma once

#include <cstdint>

namespace strata {

constexpr int32_t kLevels = 16;

// Levels are kept in stream units; the GUI level pins and the text line show volts.
constexpr float kVoltsPerLevel = 10.0f;
constexpr float kLevelsPerVolt = 0.1f;

struct MorphPins {
    explicit constexpr MorphPins(int32_t presets)
        : presets(presets),
          firstPresetText(0),
          morphTime(presets),
          morphMode(presets + 1),
          userPreset(presets > 1 ? presets + 2 : -1),
          presetChangesGui(presets > 1 ? presets + 3 : -1),
          highlightLevel(presets > 1 ? presets + 4 : presets + 2),
          firstOutput(highlightLevel + 1),
          editPreset(presets > 1 ? firstOutput + kLevels : -1),
          copyFrom(presets > 1 ? firstOutput + kLevels + 1 : -1),
          firstLevel(presets > 1 ? firstOutput + kLevels + 2 : firstOutput + kLevels),
          displayMode(firstLevel + kLevels),
          editResolution(displayMode + 1),
          displayStart(displayMode + 2),
          levelsDisplayed(displayMode + 3),
          highlightMode(displayMode + 4),
          backgroundRed(displayMode + 5),
          barsRed(backgroundRed + 3),
          textRed(backgroundRed + 6),
          highlightRed(backgroundRed + 9),
          firstLevelName(backgroundRed + 12),
          fxMode(firstLevelName + kLevels),
          backgroundAlpha(fxMode + 1),
          barsAlpha(fxMode + 2),
          textAlpha(fxMode + 3),
          highlightAlpha(fxMode + 4),
          shadingRed(fxMode + 5),
          shadingAlpha(fxMode + 8),
          shadingX(fxMode + 9),
          shadingY(fxMode + 10),
          count(fxMode + 11) {}

    bool IsPresetText(int32_t pin) const { return pin >= firstPresetText && pin < firstPresetText + presets; }
    bool IsOutput(int32_t pin) const { return pin >= firstOutput && pin < firstOutput + kLevels; }
    bool IsLevel(int32_t pin) const { return pin >= firstLevel && pin < firstLevel + kLevels; }
    bool IsLevelName(int32_t pin) const { return pin >= firstLevelName && pin < firstLevelName + kLevels; }

    int32_t presets;
    int32_t firstPresetText;
    int32_t morphTime;
    int32_t morphMode;
    int32_t userPreset;
    int32_t presetChangesGui;
    int32_t highlightLevel;
    int32_t firstOutput;
    int32_t editPreset;
    int32_t copyFrom;
    int32_t firstLevel;
    int32_t displayMode;
    int32_t editResolution;
    int32_t displayStart;
    int32_t levelsDisplayed;
    int32_t highlightMode;
    int32_t backgroundRed;
    int32_t barsRed;
    int32_t textRed;
    int32_t highlightRed;
    int32_t firstLevelName;
    int32_t fxMode;
    int32_t backgroundAlpha;
    int32_t barsAlpha;
    int32_t textAlpha;
    int32_t highlightAlpha;
    int32_t shadingRed;
    int32_t shadingAlpha;
    int32_t shadingX;
    int32_t shadingY;
    int32_t count;
};

static_assert(MorphPins(32).count == 115 && MorphPins(32).firstLevel == 55 && MorphPins(32).shadingY == 114,
              "32-preset layout");
static_assert(MorphPins(8).count == 91 && MorphPins(8).editPreset == 29 && MorphPins(8).firstLevelName == 64,
              "8-preset layout");
static_assert(MorphPins(1).count == 80 && MorphPins(1).highlightLevel == 3 && MorphPins(1).firstLevel == 20 &&
                  MorphPins(1).firstLevelName == 53 && MorphPins(1).fxMode == 69,
              "single-preset layout");

// Enumeration values the two objects use.
enum : int32_t { kMorphJump = 0, kMorphBlockRamp = 1, kMorphSmooth = 2 };
enum : int32_t { kDisplayOff = -1, kDisplaySolid = 0, kDisplayGap1 = 1, kDisplayGap2 = 2 };
enum : int32_t { kHighlightOff = -1, kHighlightLevel = 0, kHighlightBarA = 1, kHighlightBarB = 2 };
enum : int32_t { kResolutionNormal = 0, kResolutionHigh = 1, kResolutionUltra = 2 };

// The DSP object's messages to its GUI object (value; index 0, no pointer):
// a highlight carries its level in the high half and 0xFFFF in the low
// half, anything else is a preset number.
constexpr uint32_t kMessageLowHalf = 0xFFFFu;
constexpr uint32_t kHighlightTag = 0xFFFFu;
inline int32_t HighlightMessage(int32_t level) {
    return static_cast<int32_t>((static_cast<uint32_t>(level) << 16) + kHighlightTag);
}
inline bool IsHighlightMessage(int32_t value) {
    return (static_cast<uint32_t>(value) & kMessageLowHalf) == kHighlightTag;
}
// The high half as a signed 16-bit number, so OFF (all ones) stays -1.
inline int32_t HighlightLevelOf(int32_t value) {
    const int32_t high = static_cast<int32_t>(static_cast<uint32_t>(value) >> 16);
    return high >= 0x8000 ? high - 0x10000 : high;
}

}  // namespace strata
