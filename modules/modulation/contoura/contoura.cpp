// QV_Contoura_16 and QV_Contoura_8: a multi-stage envelope with a shape per
// stage, a sustain point, a repeat point and an audio-rate gate. One set of
// sources; CONTOURA_STAGES (16 or 8) selects the build.
//
// The DSP object also keeps an EnvelopeInfo record of its live settings and
// sends its address to the GUI object, which publishes it on the GUI pin
// "QV_Envelope Info>" for an envelope display.
#include "envelope_gui.h"
#include "envelope_module.h"
#include "float_to_int.h"
#include "se_plugin.h"

namespace contoura {

void Module::OnStart() {
    SEModule_base::OnStart();
    m_hostBlockSize = CurrentBlockSize();
    m_rate = SaturatingTruncate(CurrentSampleRate());
    m_refreshInterval = m_rate / 60;
    m_finalLevel = 0.0f;
    m_outPin = PinSlotCount() > SlotOf(kPinOut) ? PinAt(SlotOf(kPinOut)) : nullptr;
    m_armed = true;
    m_firstTriggerPending = true;
    m_lastSeenGate = -1.0f;
    m_splitterPrevious = -1.0f;
    m_stage = kIdle;
    m_runningClock = 0;
    m_lastSendClock = -1;
    m_timeUnitMilliseconds = static_cast<float>(m_rate) * 0.01f;
    m_timeUnitSeconds = static_cast<float>(m_rate) * 10.0f;
    m_timeUnit = m_timeUnitSeconds;
    m_timeFactor = m_timeUnit;
    m_reportedStatus = 1;
    m_sustainStatus = 1;
    m_eventClockTaken = false;
    m_timesChanged = false;
    m_sleepCountdown.SetRestartValue(m_hostBlockSize);
    m_sleepCountdown.Restart();
    m_retriggerMode = 0;

    SetUpRecord();
}

void Module::Reset() {
    m_finalLevel = 0.0f;
    m_stage = kIdle;
    m_reportedStatus = -1;
    m_armed = true;
    m_firstTriggerPending = true;
    m_lastSeenGate = -1.0f;
    m_splitterPrevious = -1.0f;
    m_sleepCountdown.Restart();
}

constexpr SEModuleFacts kFacts = {kBuild.moduleName, kBuild.uniqueId, kAboutText, SDK_VERSION_2240, MODULE_FLAG_200};

}  // namespace contoura

SE_DECLARE_PLUGIN(contoura::kFacts, contoura::Module, contoura::GuiModule)
