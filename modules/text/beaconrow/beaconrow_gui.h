// GUI object of ZT_Beaconrow_B: one column of a float table in named shared
// memory. "Index" selects the current row for every instance of the table,
// "Value" shows and sets this column's value in it; idle ticks follow the
// row and value that other instances wrote. It does not draw.
#pragma once

#include <cstdint>
#include <string>

#include "beaconrow_pins.h"
#include "gui/known_pins.h"
#include "gui/own_writes.h"
#include "se_gui_base.h"
#include "shared_table.h"

namespace beaconrow {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override;

    void OnGuiStart(bool restored) override;
    bool OnIdleTick() override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;

private:
    void OpenSharedTable(const std::string& name);
    int32_t RowOfIndex(float index) const;
    void ShowValue(int32_t row);

    SharedTable m_table;
    int32_t m_control = 0;
    int32_t m_arraySize = kDefaultArraySize;
    std::string m_sharedId;
    platform::OwnWrites m_busy;  // own writes: their notices are ignored
    // "Index" and "Value" as we last wrote them: a report of such a write
    // that arrives late must not put an old row or value over another
    // instance's newer one.
    platform::KnownPins m_known{kPinCount};
};

}  // namespace beaconrow
