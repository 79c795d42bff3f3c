// A drawn colour set by three GUI pins (red, green, blue; 0 to 255) and
// usually an alpha pin (0 transparent, 255 opaque). The record keeps the
// channels as read and the two forms the painters use: a GDI colour
// R | G << 8 | B << 16 and an ARGB colour A << 24 | R << 16 | G << 8 | B,
// each value cut to its low 8 bits. A switchable colour is off while any
// channel is -1: its GDI colour is then -1 and its ARGB colour 0.
#pragma once

#include <cstdint>

#include "se_gui_base.h"

namespace platform {

constexpr uint32_t kArgbUnread = 0xFF000000u;  // every ARGB colour before its pins are read
constexpr uint32_t kGdiColourOff = 0xFFFFFFFFu;

constexpr uint32_t GdiColour(int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(red) & 0xFF) | (static_cast<uint32_t>(green) & 0xFF) << 8 |
           (static_cast<uint32_t>(blue) & 0xFF) << 16;
}

constexpr uint32_t ArgbColour(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | (static_cast<uint32_t>(red) & 0xFF) << 16 |
           (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
}

// A channel under a brightness percentage: channel × percent / 100, truncated
// toward zero, capped at 255 above and not limited below (so -1 at 100 % stays
// -1, whose low 8 bits are 255). The product is taken in 64 bits.
constexpr int32_t ScaledChannel(int32_t channel, int32_t percent) {
    const int64_t scaled = static_cast<int64_t>(channel) * percent / 100;
    return scaled > 255 ? 255 : static_cast<int32_t>(scaled);  // below: only the low 8 bits count
}

struct ColourPinIndices {
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t alpha = -1;  // -1: no alpha pin, the colour is opaque
};

enum class Switchable { No, Yes };

class PinColour {
public:
    PinColour(ColourPinIndices pins, Switchable switchable) : m_pins(pins), m_switchable(switchable) {}

    // All of the colour's pins (at start).
    void ReadAll(SEGUI_base& gui) {
        red = gui.PinRef(m_pins.red)->ReadInt();
        green = gui.PinRef(m_pins.green)->ReadInt();
        blue = gui.PinRef(m_pins.blue)->ReadInt();
        if (m_pins.alpha >= 0) alpha = gui.PinRef(m_pins.alpha)->ReadInt();
        Compose();
    }

    // Re-reads the pin if it is one of the colour's; true when it was.
    bool OnPinChanged(SEGUI_base& gui, int32_t pinIndex) {
        int32_t* channel = pinIndex == m_pins.red     ? &red
                           : pinIndex == m_pins.green ? &green
                           : pinIndex == m_pins.blue  ? &blue
                           : (m_pins.alpha >= 0 && pinIndex == m_pins.alpha) ? &alpha
                                                                              : nullptr;
        if (!channel) return false;
        *channel = gui.PinRef(pinIndex)->ReadInt();
        Compose();
        return true;
    }

    // Rebuilds both forms from the channels, after a module changed them.
    void Compose() {
        if (IsOff()) {
            gdi = kGdiColourOff;
            argb = 0;
            return;
        }
        gdi = GdiColour(red, green, blue);
        argb = ArgbColour(alpha, red, green, blue);
    }

    // Both forms from the channels scaled by a brightness percentage; the
    // alpha is not scaled. For panels with a master brightness.
    void ComposeScaled(int32_t brightnessPercent) {
        if (IsOff()) return Compose();
        const int32_t r = ScaledChannel(red, brightnessPercent);
        const int32_t g = ScaledChannel(green, brightnessPercent);
        const int32_t b = ScaledChannel(blue, brightnessPercent);
        gdi = GdiColour(r, g, b);
        argb = ArgbColour(alpha, r, g, b);
    }

    bool IsOff() const { return m_switchable == Switchable::Yes && (red == -1 || green == -1 || blue == -1); }
    bool IsAlphaPin(int32_t pinIndex) const { return m_pins.alpha >= 0 && pinIndex == m_pins.alpha; }
    bool HasPin(int32_t pinIndex) const {
        return pinIndex == m_pins.red || pinIndex == m_pins.green || pinIndex == m_pins.blue ||
               (m_pins.alpha >= 0 && pinIndex == m_pins.alpha);
    }

    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 255;
    uint32_t gdi = 0;  // COLORREF, or kGdiColourOff
    uint32_t argb = kArgbUnread;

private:
    ColourPinIndices m_pins;
    Switchable m_switchable;
};

}  // namespace platform
