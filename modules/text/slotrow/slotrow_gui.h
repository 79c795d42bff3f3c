// GUI object of ZT_Slotrow-Text: an array of texts kept in a hidden store
// pin, per patch or globally; "Write" stores the text to write at the write
// index, "Clear" empties the array, both "Output" pins show the item at the
// read index. It does not draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/known_pins.h"
#include "se_gui_base.h"
#include "slotrow_pins.h"

namespace slotrow {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;

private:
    void ParseStore();
    void SerialiseStore();
    void ShowReadIndex();
    void Write();
    void Clear();
    bool GrowSlots();
    int32_t StorePin() const;
    void WriteOutputs(const std::string& text);
    const std::string& ItemAt(int32_t index) const;

    std::string m_input;
    int32_t m_mode = kGlobalMode;
    int32_t m_readIndex = 0;
    int32_t m_writeIndex = 0;
    int32_t m_slotCount = 100;
    int32_t m_itemCount = 0;
    std::vector<std::string> m_items;
    // Each store as we last wrote it: a report of that write must not parse it again.
    platform::KnownPins m_known{kPinCount};
    bool m_started = false;
};

}  // namespace slotrow
