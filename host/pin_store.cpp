#include "pin_store.h"

#include <cstring>
#include <stdexcept>

#include "float_to_int.h"
#include "se_dsp_opcodes.h"

#include "host_internal.h"

namespace host {

using namespace internal;

namespace {

bool DescribePin(SEDspEntryBlock* dsp, int32_t index, SEPinProperties* properties) {
    std::memset(properties, 0, sizeof *properties);
    return dsp->dispatch(dsp, DSPCMD_DESCRIBE_PIN, index, 0, properties, 0.0f) != 0;
}

// The value a pin starts with, from its initial text.
void SetInitial(const PinInfo& pin, PinState& state) {
    if (!pin.hasInitialText) return;
    const double number = ParseNumber(pin.initialText);
    switch (pin.datatype) {
    case DT_FLOAT32: state.bits = FloatBits(static_cast<float>(number)); break;
    case DT_FSAMPLE: state.bits = FloatBits(static_cast<float>(number / 10.0)); break;  // volts
    case DT_STRING: state.text = pin.initialText; state.hasText = true; break;
    case DT_SWITCH: state.bits = (number != 0.0 || pin.initialText == "true") ? 1 : 0; break;
    default: state.bits = SaturatingTruncate(number); break;
    }
}

}  // namespace

void PinStore::Describe(SEDspEntryBlock* dsp) {
    m_pins.clear();
    m_slotToPin.clear();
    SEPinProperties properties;
    for (int32_t index = 0; index < 100000 && DescribePin(dsp, index, &properties); ++index) {
        PinInfo pin;
        pin.index = index;
        pin.variable = properties.variable;
        pin.direction = properties.direction;
        pin.datatype = properties.datatype;
        pin.flags = properties.flags;
        pin.label = properties.label ? properties.label : "";
        pin.hasInitialText = properties.initialText != nullptr;
        pin.initialText = properties.initialText ? properties.initialText : "";
        pin.hasExtraText = properties.extraText != nullptr;
        pin.extraText = properties.extraText ? properties.extraText : "";
        if (IsDspSidePin(pin.flags)) {
            pin.slot = static_cast<int32_t>(m_slotToPin.size());
            m_slotToPin.push_back(index);
        }
        m_pins.push_back(pin);
    }
    m_slotCount = static_cast<int32_t>(m_slotToPin.size());
    m_state.assign(m_pins.size(), PinState());
    for (const PinInfo& pin : m_pins) {
        PinState& state = State(pin.index);
        if (pin.datatype == DT_FSAMPLE) state.buffer.assign(static_cast<size_t>(kMaxBlockSize), 0.0f);
        SetInitial(pin, state);
    }
}

void PinStore::Rebind(SEDspEntryBlock* dsp) {
    SEPinProperties properties;
    for (PinInfo& pin : m_pins) {
        DescribePin(dsp, pin.index, &properties);
        pin.variable = properties.variable;
    }
}

void PinStore::SetSlotCount(int32_t count) {
    m_slotCount = count;
    m_repeatPins.clear();
    m_extraSlots.clear();
    const int32_t described = DescribedSlots();
    if (count <= described) return;
    // The framework repeats the last pin it read when that one is a DSP-side
    // pin with IO_REPEAT_TO_FILL.
    const PinInfo* repeated = nullptr;
    if (!m_pins.empty() && IsDspSidePin(m_pins.back().flags) && (m_pins.back().flags & IO_REPEAT_TO_FILL) != 0)
        repeated = &m_pins.back();
    m_extraSlots.resize(static_cast<size_t>(count - described));
    for (int32_t slot = described; slot < count; ++slot) {
        if (repeated == nullptr) continue;
        PinInfo pin = *repeated;
        pin.slot = slot;
        pin.variable = nullptr;
        m_repeatPins.push_back(pin);
        if (pin.datatype == DT_FSAMPLE)
            m_extraSlots[static_cast<size_t>(slot - described)].buffer.assign(static_cast<size_t>(kMaxBlockSize), 0.0f);
    }
}

const PinInfo* PinStore::FindOfSlot(int32_t slot) const {
    if (slot < 0) return nullptr;
    if (slot < DescribedSlots()) return &m_pins[static_cast<size_t>(m_slotToPin[static_cast<size_t>(slot)])];
    const size_t extra = static_cast<size_t>(slot - DescribedSlots());
    return extra < m_repeatPins.size() ? &m_repeatPins[extra] : nullptr;
}

const PinInfo& PinStore::OfSlot(int32_t slot) const {
    const PinInfo* pin = FindOfSlot(slot);
    if (pin == nullptr) throw std::out_of_range("no pin at slot " + std::to_string(slot));
    return *pin;
}

PinState& PinStore::StateOfSlot(int32_t slot) {
    if (slot >= DescribedSlots() && slot < m_slotCount)
        return m_extraSlots.at(static_cast<size_t>(slot - DescribedSlots()));
    return m_state.at(static_cast<size_t>(m_slotToPin.at(static_cast<size_t>(slot))));
}

float PinStore::Float(int32_t index) const { return BitsFloat(State(index).bits); }

void PinStore::Write(const PinInfo& pin, double value) {
    PinState& state = State(pin.index);
    switch (pin.datatype) {
    case DT_FLOAT32: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_FSAMPLE: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_SWITCH: state.bits = value != 0.0 ? 1 : 0; break;
    default: state.bits = SaturatingTruncate(value); break;
    }
    if (pin.variable == nullptr) return;
    switch (pin.datatype) {
    case DT_FLOAT32: *static_cast<float*>(pin.variable) = BitsFloat(state.bits); break;
    case DT_INT32: *static_cast<int32_t*>(pin.variable) = state.bits; break;
    case DT_CHOICE: *static_cast<int16_t*>(pin.variable) = static_cast<int16_t>(state.bits); break;
    case DT_SWITCH: *static_cast<uint8_t*>(pin.variable) = static_cast<uint8_t>(state.bits); break;
    default: break;
    }
}

void PinStore::LoadVariable(const PinInfo& pin) {
    if (pin.variable == nullptr) return;
    PinState& state = StateOfSlot(pin.slot);
    if (pin.datatype == DT_STRING) {
        state.dspTextCopy = state.text;
        *static_cast<const char**>(pin.variable) = state.hasText ? state.dspTextCopy.c_str() : nullptr;
        return;
    }
    const bool isFloat = pin.datatype == DT_FLOAT32 || pin.datatype == DT_FSAMPLE;
    Write(pin, isFloat ? static_cast<double>(BitsFloat(state.bits)) : static_cast<double>(state.bits));
}

}  // namespace host
