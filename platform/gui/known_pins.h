// What a GUI object knows its own pins to hold: the value it last wrote to
// a pin, or last took from it as a change. A host may report a write back
// after the write has returned, when no OwnWrites guard covers it any more,
// and may hold several reports of one pin at once; a notice for a pin that
// still holds the known value is such a report, or a repeat, and no change.
//
// Values are compared as the host keeps them: an int, choice or switch pin
// by its 32 bits (a switch as 0 or 1), a float pin by the bits of its float,
// a text pin by its characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "se_gui_base.h"

namespace platform {

class KnownPins {
public:
    explicit KnownPins(int32_t pinCount) : m_pins(pinCount > 0 ? static_cast<size_t>(pinCount) : 0) {}

    // Each remembers the value first, so that a report arriving inside the
    // write already finds it.
    void WriteInt(SEGUI_base& gui, int32_t pin, int32_t value) {
        KnowBits(pin, value);
        gui.PinRef(pin)->WriteInt(value);
    }
    void WriteFloat(SEGUI_base& gui, int32_t pin, float value) {
        KnowFloat(pin, value);
        gui.PinRef(pin)->WriteFloat(value);
    }
    void WriteText(SEGUI_base& gui, int32_t pin, const std::string& text) {
        KnowText(pin, text);
        gui.PinRef(pin)->WriteText(text.c_str());
    }

    void KnowBits(int32_t pin, int32_t bits) {
        if (Known* known = At(pin)) *known = Known{Kind::Bits, bits, {}};
    }
    void KnowFloat(int32_t pin, float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        KnowBits(pin, bits);
    }
    void KnowText(int32_t pin, const std::string& text) {
        if (Known* known = At(pin)) *known = Known{Kind::Text, 0, text};
    }
    void Forget(int32_t pin) {
        if (Known* known = At(pin)) *known = Known{};
    }

    bool HoldsBits(int32_t pin, int32_t bits) const {
        const Known* known = At(pin);
        return known && known->kind == Kind::Bits && known->bits == bits;
    }
    bool HoldsText(int32_t pin, const std::string& text) const {
        const Known* known = At(pin);
        return known && known->kind == Kind::Text && known->text == text;
    }

private:
    enum class Kind { None, Bits, Text };
    struct Known {
        Kind kind = Kind::None;
        int32_t bits = 0;
        std::string text;
    };

    Known* At(int32_t pin) { return pin >= 0 && static_cast<size_t>(pin) < m_pins.size() ? &m_pins[pin] : nullptr; }
    const Known* At(int32_t pin) const {
        return pin >= 0 && static_cast<size_t>(pin) < m_pins.size() ? &m_pins[pin] : nullptr;
    }

    std::vector<Known> m_pins;
};

}  // namespace platform
