// Shading (GDI+ only): a shaded area is filled with a linear gradient from
// the element's colour at a start point to the shading colour at the start
// plus (reference width × X% / 100, reference height × Y% / 100), integer
// arithmetic, wrapping tile-flip-X. Each painter gives its start point and
// reference size.
#pragma once

#include <cstdint>

#include "se_gui_base.h"
#include "draw/gdiplus_objects.h"

namespace platform {

struct ShadingPercentages {
    int32_t x = 0;
    int32_t y = 0;

    // At start: a module that reads both as 0 takes 100 for both and writes
    // 100 back to both pins (inside the caller's own-write guard).
    void ReadAtStart(SEGUI_base& gui, int32_t xPin, int32_t yPin) {
        x = gui.PinRef(xPin)->ReadInt();
        y = gui.PinRef(yPin)->ReadInt();
        if (IsUnset()) WriteDefaults(gui, xPin, yPin);
    }
    bool IsUnset() const { return x == 0 && y == 0; }
    // Both 100, in the members and on the pins.
    void WriteDefaults(SEGUI_base& gui, int32_t xPin, int32_t yPin) {
        x = y = 100;
        gui.PinRef(xPin)->WriteInt(100);
        gui.PinRef(yPin)->WriteInt(100);
    }

    // In 64 bits, saturated to the coordinate range: a percentage of any size
    // gives a far point, never a wrapped one.
    gp::Point End(gp::Point start, int32_t referenceWidth, int32_t referenceHeight) const {
        return gp::Point(Offset(start.X, referenceWidth, x), Offset(start.Y, referenceHeight, y));
    }

    static int32_t Offset(int32_t start, int32_t reference, int32_t percent) {
        const int64_t at = start + static_cast<int64_t>(reference) * percent / 100;
        return at > INT32_MAX ? INT32_MAX : at < INT32_MIN ? INT32_MIN : static_cast<int32_t>(at);
    }
};

// The gradient brush: made with wrap mode tile, then switched to
// tile-flip-X. Empty (status not Ok) when start and end coincide.
inline gp::LineGradientBrush MakeShadingBrush(gp::Point start, gp::Point end, gp::ARGB from, gp::ARGB to) {
    gp::LineGradientBrush brush(start, end, from, to, Gdiplus::WrapModeTile);
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipX);
    return brush;
}

}  // namespace platform
