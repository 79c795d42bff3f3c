// The DSP object of a ZT_ module: pin set-up, then sleep for good. The GUI
// object does all the work; a derived Module only describes its pins.
#pragma once

#include <cstddef>

#include "se_module_base.h"
#include "se_pin_properties.h"

// One row of a module's pin table.
struct ZtPinRow {
    const char* label;
    int32_t direction;
    int32_t datatype;
    int32_t flags;
    const char* initialText;  // null: none
    const char* extraText;    // null: none
};

template <size_t PinCount>
class ZtSleepingModule : public SEModule_base {
public:
    ZtSleepingModule(SEHostCallback callback, int32_t hostReserved, const ZtPinRow (&pins)[PinCount])
        : SEModule_base(callback, hostReserved), m_pinTable(pins) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        if (index < 0 || static_cast<size_t>(index) >= PinCount) return false;
        const ZtPinRow& pin = m_pinTable[index];
        properties->label = pin.label;
        properties->direction = pin.direction;
        properties->datatype = pin.datatype;
        properties->flags = pin.flags;
        properties->initialText = pin.initialText;
        properties->extraText = pin.extraText;
        return true;
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&SEModule_base::SleepProcess);
    }

private:
    const ZtPinRow (&m_pinTable)[PinCount];
};
