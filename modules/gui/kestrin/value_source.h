// The GUI-to-DSP value converter: a GUI value in volts becomes a constant
// audio stream (1.0 is 10 V). The GUI pin is shared with the DSP side, so the
// host hands each change straight to the DSP object, which reports one change
// on its output, keeps filling for a block and then sleeps. The builds differ
// only in the GUI pin's type and label (Build).
#pragma once

#include <cstdint>

#include "kestrin_pins.h"
#include "se_plugin.h"
#include "se_sleep_countdown.h"

namespace value_source {

constexpr float kUnitsPerVolt = 0.1f;

constexpr const char* kAboutText = "Kestrin\nVer:3.00\n\n";

template <class Build>
class Module : public SEModule<Module<Build>> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule<Module>(callback, hostReserved) {}

    void OnStart() override {
        SEModule_base::OnStart();
        this->ChooseProcessFunction(&Module::FillProcess);
        m_outPin = this->PinAt(Module::SlotOf(kVoltsPin));
        m_outValue = 0.0f;
        // One block after a change, so the whole output buffer holds the new
        // value before the object sleeps.
        const int32_t blockSize = this->CurrentBlockSize();
        m_countdown.SetRestartValue(blockSize > 0 ? blockSize : 0);
    }

    void OnPinStatus(SEPin* pin) override {
        if (pin->Index() != Module::SlotOf(kValuePin)) return;
        m_outValue = static_cast<float>(m_guiValue) * kUnitsPerVolt;
        if (m_outPin) m_outPin->SendStatus(this->SampleClock(), PS_ONE_CHANGE);
        m_countdown.Restart();
    }

    void FillProcess(int32_t bufferOffset, int32_t sampleCount) {
        // Held at 0, so calls after the sleep request cannot overflow it.
        if (m_countdown.Tick(sampleCount)) this->SleepProcess();
        float* out = m_output + bufferOffset;
        for (int32_t i = 0; i < sampleCount; ++i) out[i] = m_outValue;
    }

private:
    float* m_output = nullptr;
    float m_outValue = 0.0f;
    SEPin* m_outPin = nullptr;
    SESleepCountdown m_countdown;  // a fresh object sleeps after its first run
    typename Build::Value m_guiValue = 0;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Volts", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_output>},
        {Build::kLabel, DR_INPUT, Build::kDataType, nullptr, nullptr, IO_UI_COMMUNICATION | IO_UI_AND_DSP,
         SEBind<&Module::m_guiValue>},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override { HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f); }
};

}  // namespace value_source
