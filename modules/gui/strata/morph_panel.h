// The morph bank's panel: the edit preset as a bar chart of its levels, a
// window of "# Levels Displayed" levels from "Display Start Level #", with
// a zero line, highlighted bars or columns and a text line with the value
// of the level edited last. Plain GDI when "GUI_FX_Mode" is OFF, GDI+
// (alpha and shading) otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "morph_pins.h"
#include "draw/gdi_api.h"
#include "gui/colour_pins.h"

namespace strata {

// The shown window of levels, held within levels 1 to 16 whatever the two
// pins say: count 0 to 16, first + count at most 16.
struct LevelWindow {
    int32_t first;
    int32_t count;
};
LevelWindow ShownLevels(int32_t displayStart, int32_t levelCount);

// What a paint leaves for the mouse editing.
struct MorphGeometry {
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    float displayRange = 0.0f;
    float displayScale = 0.0f;
    int32_t zeroLineY = 0;
};

struct MorphPanelState {
    const float* levels;  // the edit preset's 16 levels, stream units
    int32_t fxMode;
    int32_t displayMode;
    int32_t highlightMode;
    int32_t displayStart;
    int32_t levelCount;
    int32_t highlightLevel;
    int32_t dragLevel;
    int32_t shadingX;
    int32_t shadingY;
    const platform::PinColour* background;
    const platform::PinColour* bars;
    const platform::PinColour* text;
    const platform::PinColour* highlight;
    const platform::PinColour* shading;
    std::string textLine;  // the line for the level edited last; empty: none
};

// The line for level `level` (0-15) of preset `preset` (-1: a build without
// presets to choose, which leaves the preset out): the name, or "Level n",
// and the value in volts. At most 127 characters, the name at most 31.
std::string MorphTextLine(int32_t preset, int32_t level, const std::string& levelName, float value);

void PaintMorphPanel(HDC dc, int32_t width, int32_t height, const MorphPanelState& state, MorphGeometry& geometry);

}  // namespace strata
