// The type hub's pin indices. A build has one or two outputs per type; its
// pins are, per type (float, int, bool), the input and then the outputs, and
// last "Direction". Every pin is a GUI pin, so none has a slot.
#pragma once

#include <cstdint>

namespace type_hub {

enum Kind : int32_t { kFloat = 0, kInt = 1, kBool = 2 };
constexpr int32_t kKinds = 3;

struct PinLayout {
    int32_t outputs;  // per type

    constexpr int32_t Group() const { return 1 + outputs; }
    constexpr int32_t InputPin(int32_t kind) const { return kind * Group(); }
    constexpr int32_t OutputPin(int32_t kind, int32_t output) const { return kind * Group() + 1 + output; }
    constexpr int32_t DirectionPin() const { return kKinds * Group(); }
    constexpr int32_t PinCount() const { return DirectionPin() + 1; }
    constexpr int32_t OutputPins() const { return kKinds * outputs; }
    // Outputs in the hub's own order: float, int, bool of the first output, then of the second.
    constexpr int32_t OutputPinInOrder(int32_t order) const { return OutputPin(order % kKinds, order / kKinds); }
    constexpr int32_t KindOf(int32_t pin) const { return pin / Group(); }
    constexpr bool IsInput(int32_t pin) const { return pin % Group() == 0; }
};

constexpr PinLayout kSingleHubPins{1};    // QV_Nexuport
constexpr PinLayout kExtendedHubPins{2};  // QV_Nexuport_Ext

}  // namespace type_hub
