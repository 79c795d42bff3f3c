// The DSP object of a module whose GUI object does all the work: pin set-up,
// then sleep for good. A derived Module only declares its pin table (and
// whatever pin handling it has).
//
//   class Module : public SESleepingModule<Module> {
//   public:
//       using SESleepingModule::SESleepingModule;
//       static constexpr SEPinRow<Module> kPinTable[] = {...};
//   };
//
// The xq_ family starts the other way round (the sleeping process first, then
// the pin set-up) and writes its own OnStart.
#pragma once

#include "se_module.h"

template <class M>
class SESleepingModule : public SEModule<M> {
public:
    SESleepingModule(SEHostCallback callback, int32_t hostReserved) : SEModule<M>(callback, hostReserved) {}

    // The base pin set-up first, then the sleeping process.
    void OnStart() override {
        SEModule_base::OnStart();
        this->ChooseProcessFunction(&SEModule_base::SleepProcess);
    }
};
