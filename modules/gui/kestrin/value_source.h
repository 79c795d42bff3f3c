// The GUI-to-DSP value converter: a GUI value in volts becomes a constant
// audio stream (1.0 is 10 V). The GUI pin is shared with the DSP side, so the
// host hands each change straight to the DSP object, which reports one change
// on its output, keeps filling for a block and then sleeps. The builds differ
// only in the GUI pin's type (Build::Value).
#pragma once

#include <cstdint>

#include "se_plugin.h"

namespace value_source {

constexpr float kUnitsPerVolt = 0.1f;

enum : int32_t { kVoltsSlot = 0, kValueSlot = 1 };

template <class Build>
class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        switch (index) {
        case 0:
            properties->variable = &m_output;
            properties->direction = DR_OUT;
            properties->datatype = DT_FSAMPLE;
            properties->label = "Volts";
            return true;
        case 1:
            properties->variable = &m_guiValue;
            properties->direction = DR_INPUT;
            properties->datatype = Build::kDataType;
            properties->label = Build::kLabel;
            properties->flags = IO_UI_COMMUNICATION | IO_UI_AND_DSP;
            return true;
        default:
            return false;
        }
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&Module::FillProcess);
        m_outPin = PinAt(kVoltsSlot);
        m_outValue = 0.0f;
        // One block after a change, so the whole output buffer holds the new
        // value before the object sleeps.
        m_holdSamples = CurrentBlockSize() > 0 ? CurrentBlockSize() : 0;
    }

    void OnPinStatus(SEPin* pin) override {
        if (pin->Index() != kValueSlot) return;
        m_outValue = static_cast<float>(m_guiValue) * kUnitsPerVolt;
        if (m_outPin) m_outPin->SendStatus(SampleClock(), PS_ONE_CHANGE);
        m_countdown = m_holdSamples;
    }

    void FillProcess(int32_t bufferOffset, int32_t sampleCount) {
        // Stops at 0 rather than counting below it, so calls after the sleep request cannot overflow.
        m_countdown = m_countdown > sampleCount ? m_countdown - sampleCount : 0;
        if (m_countdown == 0) HostRequest(DSPREQ_SLEEP, 0, 0, nullptr, 0.0f);
        float* out = m_output + bufferOffset;
        for (int32_t i = 0; i < sampleCount; ++i) out[i] = m_outValue;
    }

private:
    float* m_output = nullptr;
    float m_outValue = 0.0f;
    SEPin* m_outPin = nullptr;
    int32_t m_holdSamples = 0;
    int32_t m_countdown = 0;  // a fresh object sleeps after its first run
    typename Build::Value m_guiValue = 0;
};

template <class Build>
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override { HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f); }
};

template <class Build>
void FillDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = Build::kModuleName;
    descriptor->uniqueId = Build::kUniqueId;
    descriptor->aboutText = "Kestrin\nVer:3.00\n\n";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

}  // namespace value_source
