// "GUI_FX_Mode": which drawing path a panel takes. 0 GDI with the GDI
// colours, alpha ignored; 1 GDI+ with the ARGB colours; 2 GDI+ with
// anti-aliasing, high-quality pixel offset and bicubic interpolation.
#pragma once

#include <cstdint>

#include "draw/gdiplus_objects.h"

namespace platform {

constexpr const char* kFxModeLabel = "GUI_FX_Mode";
constexpr const char* kFxModeList = "OFF,Blend,Blend+Smooth";

inline bool FxUsesGdiplus(int32_t fxMode) { return fxMode != 0; }
inline bool FxUsesQuality(int32_t fxMode) { return fxMode > 1; }

// Sets the quality modes on a fresh graphics object when the mode asks for them.
inline void ApplyFxQuality(gp::Graphics& graphics, int32_t fxMode) {
    if (FxUsesQuality(fxMode)) graphics.SetHighQuality();
}

}  // namespace platform
