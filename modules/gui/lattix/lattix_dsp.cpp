/*
 * Turns the selected preset into 64 constant output signals. A pin change updates the store or
 * preset and sets kChangePending; the next process call sends the statuses and moves to
 * kChangeOutput, which fills the changed outputs until the countdown ends and the module sleeps.
 * Throughout, m_outputState holds what the outputs had before the change.
 */
#include "lattix_dsp.h"

#include <algorithm>
#include <cstring>

namespace lattix {

Module::Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {
    std::memset(m_outputState, kSwitchOff, sizeof m_outputState);
}

void Module::OnStart() {
    SEModule_base::OnStart();
    m_sleepCountdown.SetRestartValue(CurrentBlockSize());
    for (int32_t i = 0; i < kSwitchCount; ++i) m_outputPins[i] = PinAt(SlotOf(kFirstSwitchOutputPin + i));
    ChooseProcessFunction(&Module::ProcessSwitches);
    m_switchStore.Clear();
    std::memset(m_outputState, kSwitchOff, sizeof m_outputState);
    m_currentPreset = 0;
    m_switchState = kIdle;
}

void Module::OnPinStatus(SEPin* pin) {
    const int32_t slot = pin->Index();
    if (slot == SlotOf(kDataStorePin)) {
        // Returns without restarting the countdown or touching the state.
        if (m_dataStoreText == nullptr) return;
        // Has to come before the store or preset changes, because it compares against the old
        // target.
        RewriteOutputsInFlight();
        LoadDataStore();
        m_switchState = kChangePending;
    } else if (slot == SlotOf(kPresetPin)) {
        RewriteOutputsInFlight();
        m_currentPreset = PresetInRange(m_presetChoice);
        // The GUI gets the value from PresetInRange, not the raw pin value.
        SendToGui(m_currentPreset, 0, nullptr);
        m_switchState = kChangePending;
    }
    m_sleepCountdown.Restart();
}

void Module::LoadDataStore() { m_switchStore.Load(m_dataStoreText); }

// A change that arrives while the previous one is still being written: the
// outputs it was moving hold part old, part new samples in their buffers, so
// they are written again whatever the new target is.
void Module::RewriteOutputsInFlight() {
    if (m_switchState != kChangeOutput) return;
    const char* target = m_switchStore.Preset(m_currentPreset);
    for (int32_t i = 0; i < kSwitchCount; ++i)
        if (target[i] != m_outputState[i]) m_outputState[i] = kRewrite;
}

void Module::ProcessSwitches(int32_t bufferOffset, int32_t sampleFrames) {
    if (m_switchState == kIdle) return;
    const char* target = m_switchStore.Preset(m_currentPreset);
    if (m_switchState == kChangePending) {
        const uint32_t clock = SampleClock();
        // Statuses go out once per change, all at one clock, and just for outputs that differ.
        for (int32_t i = 0; i < kSwitchCount; ++i)
            if (target[i] != m_outputState[i] && m_outputPins[i]) m_outputPins[i]->SendStatus(clock, PS_ONE_CHANGE);
        m_switchState = kChangeOutput;
    }
    for (int32_t i = 0; i < kSwitchCount; ++i) {
        if (target[i] == m_outputState[i] || m_outputBuffers[i] == nullptr) continue;
        const float value = SwitchLevel(target[i]);
        std::fill_n(m_outputBuffers[i] + bufferOffset, sampleFrames, value);
    }
    if (!m_sleepCountdown.Tick(sampleFrames)) return;
    SleepProcess();
    m_switchState = kIdle;
    // Copied at the end, because the fill loop finds the outputs to write by comparing with the
    // old state. An earlier copy would stop the filling before the countdown had run out.
    std::memcpy(m_outputState, target, sizeof m_outputState);
}

}  // namespace lattix
