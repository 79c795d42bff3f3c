// One of the box's two texts: what it says, where its top-left corner sits
// (fractions of the box), its font, style, size, colour and anti-aliasing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "se_gui_base.h"
#include "draw/gdiplus_objects.h"
#include "gui/colour_pins.h"
#include "kernel/text_conversion.h"

namespace tessera {

struct TextPins {
    int32_t text, x, y, red, green, blue, alpha, font, style, size, smoothing;
};

class BoxText {
public:
    // The drawing copies hold this many bytes at most; longer pin texts are cut.
    static constexpr size_t kTextBytes = 71;
    static constexpr size_t kFontBytes = 63;
    // Pixels beyond which a text's corner is held: far more than any font size.
    static constexpr float kFarCorner = 1048576.0f;

    explicit BoxText(const TextPins& pins)
        : colour({pins.red, pins.green, pins.blue, pins.alpha}, platform::Switchable::No), m_pins(pins) {}

    // Stores the pin if it is one of the text's settings (its colour aside);
    // true when it was.
    bool Read(SEGUI_base& gui, int32_t index) {
        SEGuiPinRef* pin = gui.PinRef(index);
        if (index == m_pins.text) m_text = Bounded(pin->ReadText(), kTextBytes);
        else if (index == m_pins.font) m_font = Bounded(pin->ReadText(), kFontBytes);
        else if (index == m_pins.x) m_x = static_cast<float>(pin->ReadFloat() * 0.01);
        else if (index == m_pins.y) m_y = static_cast<float>(pin->ReadFloat() * 0.01);
        else if (index == m_pins.style) m_style = pin->ReadInt();
        else if (index == m_pins.size) m_size = pin->ReadInt();
        else if (index == m_pins.smoothing) m_smoothing = pin->ReadInt();
        else return false;
        return true;
    }

    // At start, after the smoothing pin: text, font, style, size, position.
    void ReadAtStart(SEGUI_base& gui) {
        for (int32_t index : {m_pins.text, m_pins.font, m_pins.style, m_pins.size, m_pins.x, m_pins.y})
            Read(gui, index);
    }

    // A fresh box's font: Arial at size 10.
    void WriteDefaultFont(SEGUI_base& gui) {
        m_font = "Arial";
        gui.PinRef(m_pins.font)->WriteText(m_font.c_str());
        m_size = 10;
        gui.PinRef(m_pins.size)->WriteInt(m_size);
    }

    // Nothing for an empty text or a font GDI+ does not know. Anti-aliased
    // when smoothing is on; otherwise the hint is put back to plainHint, when
    // one is given, or left as it is.
    void Draw(platform::gp::Graphics& graphics, int32_t w, int32_t h,
              const Gdiplus::TextRenderingHint* plainHint) const {
        if (m_text.empty()) return;
        char16_t familyName[kFontBytes + 1] = {};
        platform::MultiByteToWide(m_font.c_str(), -1, familyName, kFontBytes + 1);
        char16_t text[kTextBytes + 1] = {};
        const int32_t units = platform::MultiByteToWide(m_text.c_str(), -1, text, kTextBytes + 1) - 1;
        if (units <= 0) return;
        platform::gp::FontFamily family(familyName);
        platform::gp::Font font(family, static_cast<float>(m_size) + 1.0f, m_style);  // size 10 draws 11 pixels
        platform::gp::StringFormat format;
        platform::gp::SolidBrush ink(colour.argb);
        float x = static_cast<float>(w) * m_x;
        float y = static_cast<float>(h) * m_y;
        // A corner at no number lies on no panel. One far outside it is held
        // where no glyph can reach the panel from: graphics libraries do not
        // all survive corners near the float limits.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x = std::clamp(x, -kFarCorner, kFarCorner);
        y = std::clamp(y, -kFarCorner, kFarCorner);
        if (m_smoothing != 0) graphics.SetTextHint(Gdiplus::TextRenderingHintAntiAlias);
        else if (plainHint) graphics.SetTextHint(*plainHint);
        graphics.DrawString(text, units, font, x, y, static_cast<float>(w), 0.0f, &format, ink);
    }

    platform::PinColour colour;

private:
    static std::string Bounded(std::string text, size_t bytes) {
        if (text.size() > bytes) text.resize(bytes);
        return text;
    }

    TextPins m_pins;
    std::string m_text;
    std::string m_font;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int32_t m_style = 0;
    int32_t m_size = 0;
    int32_t m_smoothing = 0;
};

}  // namespace tessera
