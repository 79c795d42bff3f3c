// The host's pins of one instance: what the DSP object described, and the
// value the host holds for every pin (by pin index; DSP-side pins also by
// slot). Initial texts become values here, and the held value reaches a
// module's variable only through LoadVariable and Write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "se_entry.h"
#include "se_pin_properties.h"

namespace host {

// One described pin, as DSPCMD_DESCRIBE_PIN gave it (texts copied).
struct PinInfo {
    int32_t index = -1;
    int32_t slot = -1;  // -1: a GUI-only pin
    void* variable = nullptr;
    int32_t direction = 0;
    int32_t datatype = 0;
    int32_t flags = 0;
    std::string label;
    bool hasInitialText = false;
    std::string initialText;
    bool hasExtraText = false;
    std::string extraText;
    bool IsGuiPin() const { return (flags & IO_UI_COMMUNICATION) != 0; }
    bool IsInput() const { return direction == DR_INPUT || direction == DR_SETTING; }
};

// An audio input's source from a clock on.
struct Segment {
    uint32_t from;
    std::function<float(uint32_t)> source;
};

// What the host holds for one pin.
struct PinState {
    int32_t bits = 0;  // int32 or float bits
    std::string text;
    bool hasText = false;
    std::string dspTextCopy;  // what a bound char* variable points to
    bool connected = true;
    bool refusesWrites = false;
    std::string choiceList;
    std::vector<float> buffer;  // an audio pin's samples of the current block
    std::vector<Segment> segments;
    int32_t heldIndex = 0;  // the buffer element holding the value before the next segment
};

// Largest block the host's pin buffers hold.
constexpr int32_t kMaxBlockSize = 16384;

class PinStore {
public:
    // Reads every pin description from the object and sets each pin's
    // initial value from its initial text.
    void Describe(SEDspEntryBlock* dsp);
    // The same pins from a new object: only the variables move.
    void Rebind(SEDspEntryBlock* dsp);

    const std::vector<PinInfo>& All() const { return m_pins; }
    const PinInfo& Info(int32_t index) const { return m_pins.at(static_cast<size_t>(index)); }
    const PinInfo& OfSlot(int32_t slot) const;
    const PinInfo* FindOfSlot(int32_t slot) const;  // null for a slot without a pin
    // Slots beyond the described ones, as SetSlotCount added them.
    const std::vector<PinInfo>& RepeatPins() const { return m_repeatPins; }

    // The slot count reported with DSPREQ_PIN_COUNT; defaults to the DSP-side pins described.
    // Slots beyond the described ones repeat the last pin when it asks for
    // IO_REPEAT_TO_FILL (an audio one gets its own buffer); otherwise they have no pin.
    int32_t SlotCount() const { return m_slotCount; }
    void SetSlotCount(int32_t count);
    int32_t DescribedSlots() const { return static_cast<int32_t>(m_slotToPin.size()); }

    // The module's variable of a slot, as the description named it.
    template <class T>
    T& Variable(int32_t slot) const { return *static_cast<T*>(OfSlot(slot).variable); }

    // Held values by pin index.
    int32_t Int(int32_t index) const { return State(index).bits; }
    float Float(int32_t index) const;
    const std::string& Text(int32_t index) const { return State(index).text; }
    // Replaced choice lists (GUIREQ_SET_CHOICE_LIST).
    const std::string& ChoiceList(int32_t index) const { return State(index).choiceList; }

    bool HasIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_pins.size()); }
    PinState& State(int32_t index) { return m_state.at(static_cast<size_t>(index)); }
    const PinState& State(int32_t index) const { return m_state.at(static_cast<size_t>(index)); }
    PinState& StateOfSlot(int32_t slot);
    const PinState& StateOfSlot(int32_t slot) const { return const_cast<PinStore*>(this)->StateOfSlot(slot); }

    // Stores a value for a pin and writes it into the pin's variable.
    void Write(const PinInfo& pin, double value);
    // Writes the value the host holds into the pin's variable (a text pin's
    // variable gets the host's copy of the text).
    void LoadVariable(const PinInfo& pin);

private:
    std::vector<PinInfo> m_pins;
    std::vector<int32_t> m_slotToPin;
    std::vector<PinState> m_state;  // by pin index
    int32_t m_slotCount = 0;
    std::vector<PinInfo> m_repeatPins;   // slots past the described ones, when the last pin repeats
    std::vector<PinState> m_extraSlots;  // their states, from the first undescribed slot
};

}  // namespace host
