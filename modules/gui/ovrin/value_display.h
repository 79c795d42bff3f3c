// The DSP-to-GUI value converter: shows an audio-rate signal's value, in
// volts, on a GUI pin. While the signal streams it sends at most one sample
// per 25 ms; a step is sent once and the DSP object sleeps again. The builds
// differ only in the GUI pin's type (Build::kShows).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "ovrin_pins.h"
#include "se_plugin.h"

namespace value_display {

enum class Shows { Int, Float, Bool };

constexpr double kSendInterval = 0.025;  // seconds between sends while streaming
constexpr float kVoltsPerUnit = 10.0f;    // a stream value of 1.0 is 10 V

constexpr const char* kAboutText = "Ovrin\nVer:3.00\n\n";

// What the GUI pin shows for one sample, as the pin's raw value.
template <Shows kShows>
void ShowSample(SEGuiPinRef* pin, float sample) {
    const float volts = sample * kVoltsPerUnit;  // single precision, then rounded
    if constexpr (kShows == Shows::Int) {
        pin->WriteInt(SaturatingRound(volts));
    } else if constexpr (kShows == Shows::Float) {
        pin->WriteFloat(volts);
    } else {
        pin->WriteInt(std::islessgreater(sample, 0.0f) ? 1 : 0);  // NaN and -0.0 are off
    }
}

template <class Build>
class Module : public SEModule<Module<Build>> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule<Module>(callback, hostReserved) {}

    void OnStart() override {
        SEModule_base::OnStart();
        const int32_t period = SaturatingTruncate(this->CurrentSampleRate() * kSendInterval);
        m_period = period > 0 ? period : 0;
        this->ChooseProcessFunction(&SEModule_base::SleepProcess);
        m_skipNext = 1;
    }

    void OnPinStatus(SEPin* pin) override {
        const int32_t slot = pin->Index();
        if (slot == Module::SlotOf(kUpdateOnStartPin)) {
            if (m_updateOnStart != 0) m_skipNext = 0;
        } else if (slot == Module::SlotOf(kVoltsPin)) {
            // Due at once; kept as a clock so that the comparison survives the clock's wrap.
            m_nextSend = this->SampleClock();
            m_sleepAfter = pin->Status() != PS_STREAMING;
            this->ChooseProcessFunction(&Module::SendProcess);
        }
    }

    void SendProcess(int32_t bufferOffset, int32_t) {
        if (m_skipNext) {
            m_skipNext = 0;
        } else {
            const uint32_t now = this->SampleClock();
            if (ClockNotBefore(now, m_nextSend)) {
                m_nextSend = now + static_cast<uint32_t>(m_period);
                int32_t bits;
                std::memcpy(&bits, &m_input[bufferOffset], sizeof bits);
                this->SendToGui(bits, 0, nullptr);
            }
        }
        if (m_sleepAfter) {
            this->SleepProcess();
            this->ChooseProcessFunction(&SEModule_base::SleepProcess);
        }
    }

private:
    int16_t m_updateOnStart = 0;
    float* m_input = nullptr;
    int32_t m_period = 0;
    uint32_t m_nextSend = 0;
    int32_t m_sleepAfter = 0;
    int32_t m_skipNext = 1;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Update On Start?", DR_INPUT, DT_CHOICE, "0", "NO,YES", IO_HOST_FLAG_4000, SEBind<&Module::m_updateOnStart>},
        {"Volts", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_input>},
        {Build::kLabel, DR_OUT, Build::kDataType, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

template <class Build>
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override { HostRequest(GUIREQ_IDLE_TICKS, 0, 0, nullptr, 0.0f); }

    void OnDspMessage(int32_t value, int32_t, void*) override {
        float sample;
        std::memcpy(&sample, &value, sizeof sample);
        ShowSample<Build::kShows>(PinRef(kDisplayPin), sample);
    }
};

}  // namespace value_display
