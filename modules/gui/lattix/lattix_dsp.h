// The switch grid's DSP object: follows "Data_Store" and "Preset (1-8)" and
// holds each switch of the chosen preset on its output as 0.0 or 1.0, then
// sleeps.
#pragma once

#include <cstdint>

#include "lattix_pins.h"
#include "se_item_list.h"
#include "se_module.h"
#include "se_sleep_countdown.h"
#include "switch_store.h"

namespace lattix {

// "# Levels Displayed" lists its first item with an explicit value.
inline constexpr char kLevelsDisplayedHead[] = "1=1";

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved);

    void OnStart() override;
    void OnPinStatus(SEPin* pin) override;

    void ProcessSwitches(int32_t bufferOffset, int32_t sampleFrames);

private:
    // Where the outputs stand between changes.
    enum : int32_t { kIdle = 0, kChangePending = -1, kChangeOutput = -2 };
    // An output value no switch has: its output must be written again.
    static constexpr char kRewrite = 0;

    void LoadDataStore();
    void RewriteOutputsInFlight();

    const char* m_dataStoreText = nullptr;  // the host's copy of "Data_Store", or null
    int16_t m_presetChoice = 0;
    float* m_outputBuffers[kSwitchCount] = {};

    SwitchStore m_switchStore;
    char m_outputState[kSwitchCount];  // the value each output holds
    SESleepCountdown m_sleepCountdown;  // samples to output before sleeping
    int32_t m_switchState = kIdle;
    int32_t m_currentPreset = 0;
    SEPin* m_outputPins[kSwitchCount] = {};

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Data_Store", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_AND_DSP | IO_UI_COMMUNICATION | IO_PRIVATE,
         SEBind<&Module::m_dataStoreText>},
        // item values 0-7
        {"Preset (1-8)", DR_INPUT, DT_CHOICE, nullptr, NumberItemListText<1, kPresetCount>(), 0,
         SEBind<&Module::m_presetChoice>},
        {"Switch %0.0f", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_outputBuffers>, kSwitchCount,
         SERunLabel::Numbered},
        {"Background Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Box Red", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Box Green", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Box Blue", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Box Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        // item values 0-63
        {"Display Start Level #", DR_INPUT, DT_CHOICE, nullptr, NumberItemListText<1, kSwitchCount>(),
         IO_UI_COMMUNICATION},
        // item values 1-64
        {"# Levels Displayed", DR_INPUT, DT_CHOICE, nullptr,
         NumberItemListText<2, kSwitchCount, kLevelsDisplayedHead>(), IO_UI_COMMUNICATION},
        // 0 or 10 V per switch
        {"Level %0.0f", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION, {}, kSwitchCount,
         SERunLabel::Numbered},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
    static_assert(SlotOf(kLastSwitchOutputPin) == kLastSwitchOutputPin, "the DSP-side pins come first");
};

}  // namespace lattix
