// The type hub: keeps one value as a float, an int and a bool, and writes all
// three to every pin whenever any of its GUI pins changes. Everything happens
// on the GUI side; the DSP object only sleeps. A build chooses how many
// outputs each type has (Build::kOutputsPerType).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "nexuport_pins.h"
#include "gui/known_pins.h"
#include "se_plugin.h"
#include "se_sleeping_module.h"

namespace type_hub {

// "Direction" bits.
constexpr int32_t kInputsDrive = 0x1;
constexpr int32_t kOutputsDrive = 0x2;
constexpr int32_t kLockOtherSide = 0x4;

// A pin that refuses a value, or a host that answers differently each time,
// would make the check pass adopt values for ever; this many write passes end it.
constexpr int32_t kMaxWritePasses = 4;

constexpr const char* kAboutText =
    "Nexuport\nVer:3.00\nCompatible with SE1.1+ only\n\nAll Links update to match whichever input/output is changed";

template <class Build>
class Module : public SESleepingModule<Module<Build>> {
    static constexpr PinLayout kPins{Build::kOutputsPerType};
    static_assert(kPins.outputs >= 1 && kPins.outputs <= 2, "one or two outputs per type");
    static constexpr bool kSecondOutputs = kPins.outputs == 2;

public:
    using SESleepingModule<Module>::SESleepingModule;

    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Float In", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Float Out", DR_OUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        SEPinRowIf<Module>(kSecondOutputs, {"Float Out2", DR_OUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION}),
        {"Int In", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Int Out", DR_OUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        SEPinRowIf<Module>(kSecondOutputs, {"Int Out2", DR_OUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION}),
        {"Bool In", DR_INPUT, DT_SWITCH, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Bool Out", DR_OUT, DT_SWITCH, nullptr, nullptr, IO_UI_COMMUNICATION},
        SEPinRowIf<Module>(kSecondOutputs, {"Bool Out2", DR_OUT, DT_SWITCH, nullptr, nullptr, IO_UI_COMMUNICATION}),
        {"Direction", DR_SETTING, DT_CHOICE, nullptr,
         "In<->Out=3,In->Out=1,Out->In=2,In->Out Lock=5,Out->In Lock=6", IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPins.PinCount(), "a row per pin index");
};

template <class Build>
class GuiModule : public SEGUI_base {
    static constexpr PinLayout kPins{Build::kOutputsPerType};

public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        for (int32_t& connected : m_outConnected) connected = -1;
    }

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        m_busy = 1;
        m_direction = PinRef(kPins.DirectionPin())->ReadInt();
        m_intValue = PinRef(kPins.InputPin(kInt))->ReadInt();
        m_boolValue = PinRef(kPins.InputPin(kBool))->ReadInt() != 0;
        m_floatValue = PinRef(kPins.InputPin(kFloat))->ReadFloat();
        m_busy = 0;
    }

    void OnLinkNotice11(int32_t) override { ForgetConnections(); }
    void OnLinkNotice12(int32_t) override { ForgetConnections(); }

    void OnGuiPinChanged(SEGuiPinRef* changed) override {
        if (m_busy) return;
        const int32_t pin = changed->index;
        if (pin < 0 || pin >= kPins.PinCount()) return;
        // A notice for a pin that still holds what the hub last wrote there is
        // the host reporting that write back after the guard was cleared.
        const int32_t bits = PinRef(pin)->ReadInt();
        if (m_known.HoldsBits(pin, bits)) return;
        m_known.Forget(pin);
        if (m_outConnected[0] == -1) AskConnections();
        if (pin == kPins.DirectionPin()) {
            m_direction = bits;
            return;
        }
        const int32_t driving = m_direction & (kInputsDrive | kOutputsDrive);
        const bool input = kPins.IsInput(pin);
        if ((input && driving == kOutputsDrive) || (!input && driving == kInputsDrive)) {
            if (m_direction & kLockOtherSide) {
                m_busy = 1;
                Write(pin);
                m_busy = 0;
            }
            return;
        }
        Take(kPins.KindOf(pin), bits);
        for (int32_t pass = 1;; ++pass) {
            WritePass();
            if (pass == kMaxWritePasses || !AdoptDifference()) break;
        }
    }

private:
    // Wiring may have changed: a pin may now carry another source's value.
    void ForgetConnections() {
        for (int32_t& connected : m_outConnected) connected = -1;
        ForgetOwnWrites();
    }

    void ForgetOwnWrites() {
        for (int32_t pin = 0; pin < kPins.PinCount(); ++pin) m_known.Forget(pin);
    }

    void AskConnections() {
        for (int32_t order = 0; order < kPins.OutputPins(); ++order)
            m_outConnected[order] = PinRef(kPins.OutputPinInOrder(order))->HasConnection() ? 1 : 0;
    }

    // Sets the common value from a pin's raw 32 bits, by the pin's kind.
    void Take(int32_t kind, int32_t bits) {
        switch (kind) {
        case kFloat: {
            float value;
            std::memcpy(&value, &bits, sizeof value);
            m_floatValue = value;
            m_intValue = SaturatingTruncate(value);
            m_boolValue = m_intValue != 0;
            break;
        }
        case kInt:
            m_floatValue = static_cast<float>(bits);
            m_intValue = bits;
            m_boolValue = bits != 0;
            break;
        default:
            m_boolValue = bits != 0;
            m_intValue = m_boolValue;
            m_floatValue = m_boolValue ? 1.0f : 0.0f;
            break;
        }
    }

    // Whether a pin's raw bits differ from the common value; an unordered
    // float comparison counts as equal.
    bool Differs(int32_t kind, int32_t bits) const {
        switch (kind) {
        case kFloat: {
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return std::islessgreater(value, m_floatValue);
        }
        case kInt: return bits != m_intValue;
        default: return (bits != 0) != (m_boolValue != 0);
        }
    }

    void Write(int32_t pin) {
        switch (kPins.KindOf(pin)) {
        case kFloat: m_known.WriteFloat(*this, pin, m_floatValue); break;
        case kInt: m_known.WriteInt(*this, pin, m_intValue); break;
        default: m_known.WriteInt(*this, pin, m_boolValue); break;
        }
    }

    void WritePass() {
        ForgetOwnWrites();  // a pin left out of this pass may hold an older value
        m_busy = 1;
        for (int32_t kind = 0; kind < kKinds; ++kind) Write(kPins.InputPin(kind));
        for (int32_t order = 0; order < kPins.OutputPins(); ++order)
            if (m_outConnected[order] != 0) Write(kPins.OutputPinInOrder(order));
        m_busy = 0;
    }

    // Takes the first driving pin that did not keep the value; false when all did.
    bool AdoptDifference() {
        if (m_direction & kInputsDrive) {
            for (int32_t kind = 0; kind < kKinds; ++kind)
                if (AdoptIfDiffers(kPins.InputPin(kind))) return true;
        }
        if (m_direction & kOutputsDrive) {
            for (int32_t order = 0; order < kPins.OutputPins(); ++order)
                if (m_outConnected[order] != 0 && AdoptIfDiffers(kPins.OutputPinInOrder(order))) return true;
        }
        return false;
    }

    bool AdoptIfDiffers(int32_t pin) {
        const int32_t bits = PinRef(pin)->ReadInt();
        if (!Differs(kPins.KindOf(pin), bits)) return false;
        Take(kPins.KindOf(pin), bits);
        return true;
    }

    int32_t m_busy = 0;
    float m_floatValue = 0.0f;
    int32_t m_intValue = 0;
    uint8_t m_boolValue = 0;
    int32_t m_outConnected[kPins.OutputPins()];
    int32_t m_direction = 0;
    platform::KnownPins m_known{kPins.PinCount()};  // each pin as the hub last wrote it
};

}  // namespace type_hub
