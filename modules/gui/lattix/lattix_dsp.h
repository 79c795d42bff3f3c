// The switch grid's DSP object: follows "Data_Store" and "Preset (1-8)" and
// holds each switch of the chosen preset on its output as 0.0 or 1.0, then
// sleeps.
#pragma once

#include <cstdint>

#include "lattix_pins.h"
#include "se_module_base.h"
#include "switch_store.h"

namespace lattix {

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved);

    bool DescribePin(int32_t index, SEPinProperties* properties) override;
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
    int32_t m_blockSize = 0;
    int32_t m_sleepCountdown = 0;      // samples to output before sleeping
    int32_t m_switchState = kIdle;
    int32_t m_currentPreset = 0;
    SEPin* m_outputPins[kSwitchCount] = {};
};

}  // namespace lattix
