// SEModule<Module>: the DSP base of a module that declares its pins in one
// table, `static constexpr SEPinRow<Module> kPinTable[]` (se_pin_table.h).
// It answers the describe call from the table and gives the slot numbers;
// everything else is SEModule_base's.
//
//   class Module : public SEModule<Module> {
//   public:
//       using SEModule::SEModule;
//       void OnPinStatus(SEPin* pin) override {
//           if (pin->Index() == SlotOf(kGain)) ...
//       }
//   private:
//       float* m_gain = nullptr;
//   public:
//       static constexpr SEPinRow<Module> kPinTable[] = {...};  // after the members it binds
//   };
#pragma once

#include "se_module_base.h"
#include "se_pin_table.h"

template <class M>
class SEModule : public SEModule_base {
public:
    SEModule(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        static_assert(SEPinTableIsValid(M::kPinTable), "every bound pin's member has the pin's data type");
        return SEDescribePinFromTable(M::kPinTable, static_cast<M&>(*this), index, properties);
    }

    // The slot of pin `index` (-1 for a GUI-only pin), as pin set-up numbers it.
    static constexpr int32_t SlotOf(int32_t index) { return SEPinSlotOf(M::kPinTable, index); }
    static constexpr int32_t PinCount() { return SEPinCount(M::kPinTable); }
};
