// The type hub: keeps one value as a float, an int and a bool, and writes all
// three to every pin whenever any of its GUI pins changes. Everything happens
// on the GUI side; the DSP object only sleeps. A build chooses how many
// outputs each type has (Build::kOutputsPerType) and its names.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "gui/known_pins.h"
#include "se_plugin.h"

namespace type_hub {

enum Kind : int32_t { kFloat = 0, kInt = 1, kBool = 2 };
constexpr int32_t kKinds = 3;

// "Direction" bits.
constexpr int32_t kInputsDrive = 0x1;
constexpr int32_t kOutputsDrive = 0x2;
constexpr int32_t kLockOtherSide = 0x4;

// A pin that refuses a value, or a host that answers differently each time,
// would make the check pass adopt values for ever; this many write passes end it.
constexpr int32_t kMaxWritePasses = 4;

// Pins: per kind its input and then its outputs (float, int, bool), then "Direction".
template <class Build>
struct Layout {
    static constexpr int32_t kOutputs = Build::kOutputsPerType;
    static constexpr int32_t kGroup = 1 + kOutputs;
    static constexpr int32_t kDirectionPin = kKinds * kGroup;
    static constexpr int32_t kPinCount = kDirectionPin + 1;
    static constexpr int32_t kOutputPins = kKinds * kOutputs;

    static constexpr int32_t InputPin(int32_t kind) { return kind * kGroup; }
    // Outputs in the hub's own order: float, int, bool of the first output, then of the second.
    static constexpr int32_t OutputPin(int32_t order) { return (order % kKinds) * kGroup + 1 + order / kKinds; }
    static constexpr int32_t KindOf(int32_t pin) { return pin / kGroup; }
    static constexpr bool IsInput(int32_t pin) { return pin % kGroup == 0; }
};

inline const char* InputLabel(int32_t kind) {
    static const char* const labels[kKinds] = {"Float In", "Int In", "Bool In"};
    return labels[kind];
}

inline const char* OutputLabel(int32_t kind, int32_t output) {
    static const char* const labels[kKinds][2] = {
        {"Float Out", "Float Out2"}, {"Int Out", "Int Out2"}, {"Bool Out", "Bool Out2"}};
    return labels[kind][output];
}

inline int32_t DataTypeOf(int32_t kind) {
    static const int32_t types[kKinds] = {DT_FLOAT32, DT_INT32, DT_SWITCH};
    return types[kind];
}

template <class Build>
class Module : public SEModule_base {
    using L = Layout<Build>;
    static_assert(L::kOutputs >= 1 && L::kOutputs <= 2, "one or two outputs per type");

public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        if (index < 0 || index >= L::kPinCount) return false;
        properties->flags = IO_UI_COMMUNICATION;
        if (index == L::kDirectionPin) {
            properties->direction = DR_SETTING;
            properties->datatype = DT_CHOICE;
            properties->label = "Direction";
            properties->extraText = "In<->Out=3,In->Out=1,Out->In=2,In->Out Lock=5,Out->In Lock=6";
            return true;
        }
        const int32_t kind = L::KindOf(index);
        const int32_t position = index % L::kGroup;
        properties->datatype = DataTypeOf(kind);
        properties->direction = position == 0 ? DR_INPUT : DR_OUT;
        properties->label = position == 0 ? InputLabel(kind) : OutputLabel(kind, position - 1);
        return true;
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&SEModule_base::SleepProcess);
    }
};

template <class Build>
class GuiModule : public SEGUI_base {
    using L = Layout<Build>;

public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {
        for (int32_t& connected : m_outConnected) connected = -1;
    }

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        m_busy = 1;
        m_direction = PinRef(L::kDirectionPin)->ReadInt();
        m_intValue = PinRef(L::InputPin(kInt))->ReadInt();
        m_boolValue = PinRef(L::InputPin(kBool))->ReadInt() != 0;
        m_floatValue = PinRef(L::InputPin(kFloat))->ReadFloat();
        m_busy = 0;
    }

    void OnLinkNotice11(int32_t) override { ForgetConnections(); }
    void OnLinkNotice12(int32_t) override { ForgetConnections(); }

    void OnGuiPinChanged(SEGuiPinRef* changed) override {
        if (m_busy) return;
        const int32_t pin = changed->index;
        if (pin < 0 || pin >= L::kPinCount) return;
        // A notice for a pin that still holds what the hub last wrote there is
        // the host reporting that write back after the guard was cleared.
        const int32_t bits = PinRef(pin)->ReadInt();
        if (m_known.HoldsBits(pin, bits)) return;
        m_known.Forget(pin);
        if (m_outConnected[0] == -1) AskConnections();
        if (pin == L::kDirectionPin) {
            m_direction = bits;
            return;
        }
        const int32_t driving = m_direction & (kInputsDrive | kOutputsDrive);
        const bool input = L::IsInput(pin);
        if ((input && driving == kOutputsDrive) || (!input && driving == kInputsDrive)) {
            if (m_direction & kLockOtherSide) {
                m_busy = 1;
                Write(pin);
                m_busy = 0;
            }
            return;
        }
        Take(L::KindOf(pin), bits);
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
        for (int32_t pin = 0; pin < L::kPinCount; ++pin) m_known.Forget(pin);
    }

    void AskConnections() {
        for (int32_t order = 0; order < L::kOutputPins; ++order)
            m_outConnected[order] = PinRef(L::OutputPin(order))->HasConnection() ? 1 : 0;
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
        switch (L::KindOf(pin)) {
        case kFloat: m_known.WriteFloat(*this, pin, m_floatValue); break;
        case kInt: m_known.WriteInt(*this, pin, m_intValue); break;
        default: m_known.WriteInt(*this, pin, m_boolValue); break;
        }
    }

    void WritePass() {
        ForgetOwnWrites();  // a pin left out of this pass may hold an older value
        m_busy = 1;
        for (int32_t kind = 0; kind < kKinds; ++kind) Write(L::InputPin(kind));
        for (int32_t order = 0; order < L::kOutputPins; ++order)
            if (m_outConnected[order] != 0) Write(L::OutputPin(order));
        m_busy = 0;
    }

    // Takes the first driving pin that did not keep the value; false when all did.
    bool AdoptDifference() {
        if (m_direction & kInputsDrive) {
            for (int32_t kind = 0; kind < kKinds; ++kind)
                if (AdoptIfDiffers(L::InputPin(kind))) return true;
        }
        if (m_direction & kOutputsDrive) {
            for (int32_t order = 0; order < L::kOutputPins; ++order)
                if (m_outConnected[order] != 0 && AdoptIfDiffers(L::OutputPin(order))) return true;
        }
        return false;
    }

    bool AdoptIfDiffers(int32_t pin) {
        const int32_t bits = PinRef(pin)->ReadInt();
        if (!Differs(L::KindOf(pin), bits)) return false;
        Take(L::KindOf(pin), bits);
        return true;
    }

    int32_t m_busy = 0;
    float m_floatValue = 0.0f;
    int32_t m_intValue = 0;
    uint8_t m_boolValue = 0;
    int32_t m_outConnected[L::kOutputPins];
    int32_t m_direction = 0;
    platform::KnownPins m_known{L::kPinCount};  // each pin as the hub last wrote it
};

// Texts shared by both builds; the build gives its name and identifier.
template <class Build>
void FillDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = Build::kModuleName;
    descriptor->uniqueId = Build::kUniqueId;
    descriptor->aboutText =
        "Nexuport\nVer:3.00\nCompatible with SE1.1+ only\n\nAll Links update to match whichever input/output is changed";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

}  // namespace type_hub
