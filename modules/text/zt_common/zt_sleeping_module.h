// The DSP object of a ZT_ module: pin set-up, then sleep for good. The GUI
// object does all the work; a derived Module only declares its pin table.
//
//   class Module : public ZtSleepingModule<Module> {
//   public:
//       using ZtSleepingModule::ZtSleepingModule;
//       static constexpr SEPinRow<Module> kPinTable[] = {...};
//   };
#pragma once

#include "se_module.h"

template <class M>
class ZtSleepingModule : public SEModule<M> {
public:
    ZtSleepingModule(SEHostCallback callback, int32_t hostReserved) : SEModule<M>(callback, hostReserved) {}

    // The ZT_ order: the base pin set-up first, then the sleeping process.
    void OnStart() override {
        SEModule_base::OnStart();
        this->ChooseProcessFunction(&SEModule_base::SleepProcess);
    }
};
