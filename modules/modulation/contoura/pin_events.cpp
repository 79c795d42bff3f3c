// Pin changes: each updates the stage machine or the record, marks a record
// change, and then chooses the process function. Level and Time changes
// reach into the running stage.
#include "envelope_module.h"
#include "float_to_int.h"

namespace contoura {

void Module::OnPinStatus(SEPin* pin) {
    if (!m_eventClockTaken) {
        m_eventClockTaken = true;
        m_runningClock = SampleClock();
    }
    const bool streaming = pin->Status() == PS_STREAMING;
    const int32_t statusNumber = streaming ? PS_STREAMING : PS_ONE_CHANGE;
    m_sleepCountdown.Restart();
    bool recordChanged = false;
    const int32_t slot = pin->Index();

    if (slot >= SlotOf(kPins.Level(1)) && slot <= SlotOf(kPins.Level(N))) {
        OnLevelChanged(slot - SlotOf(kPins.Level(1)) + 1, pin->CurrentSample(), streaming);
        recordChanged = true;
    } else if (slot >= SlotOf(kPins.Time(1)) && slot <= SlotOf(kPins.Time(N))) {
        OnTimeChanged(slot - SlotOf(kPins.Time(1)) + 1, pin->CurrentSample(), streaming);
        recordChanged = true;
    } else if (slot >= SlotOf(kPins.Shape(1)) && slot <= SlotOf(kPins.Shape(N))) {
        recordChanged = true;  // the host has written the shape member, which the record points to
        ClearStepMarker();
    } else {
        switch (slot) {
        case SlotOf(kPinGate):
            m_gateValue = pin->CurrentSample();
            m_gateStreaming = streaming;
            if (!streaming) m_splitterPrevious = m_gateValue;
            break;
        case SlotOf(kPinTimeScaler):
            m_timeFactor = pin->CurrentSample() * 10.0f * m_timeUnit;
            m_timesChanged = true;
            return;
        case SlotOf(kPinLevelScaler):
            m_scaler = pin->CurrentSample();
            m_sustainStatus = statusNumber;
            ClearStepMarker();
            return;
        case SlotOf(kPinSustain): {
            // A wired value outside the list is limited to it: no point below 1, none past N - 1.
            const int32_t v = m_sustainChoice;
            m_sustain = v < 1 ? -1 : (v > N - 1 ? N - 1 : v);
            m_info.sustain_stage = m_sustain;
            m_reportedStatus = -1;
            ApplyRepeatChoice();
            recordChanged = true;
            ClearStepMarker();
            break;
        }
        case SlotOf(kPinRepeat):
            ApplyRepeatChoice();
            recordChanged = true;
            ClearStepMarker();
            break;
        case SlotOf(kPinStartLevel):
            m_info.start_level = pin->CurrentSample();
            m_startLevelStreaming = streaming;
            recordChanged = true;
            break;
        case SlotOf(kPins.TimeMode()):
            m_timeUnit = m_timeMode != 0 ? m_timeUnitMilliseconds : m_timeUnitSeconds;
            m_timeFactor = PinAt(SlotOf(kPinTimeScaler))->CurrentSample() * 10.0f * m_timeUnit;
            m_timesChanged = true;
            break;
        case SlotOf(kPins.Active()):
            m_active = m_activeChoice != 0;
            if (!m_active) {
                ChooseProcessFunction(&Module::ProcessInactive);
                ReportStatus(PS_ONE_CHANGE);
            }
            break;
        case SlotOf(kPins.DisplayRate()):
            if (m_displayRate == 1) m_refreshInterval = m_rate / 10;
            if (m_displayRate == 2) m_refreshInterval = m_rate / 40;
            return;
        default:
            break;  // the modes are read where they act
        }
    }

    if (recordChanged) OnRecordChanged();
    if (m_active) {
        if (m_gateStreaming)
            ChooseProcessFunction(&Module::ProcessGateSplit);
        else
            ChooseProcessFunction(&Module::ProcessEnvelope);
        if (m_fastMode != 0) ReportStatus(PS_STREAMING);
    }
}

void Module::OnLevelChanged(int32_t k, float value, bool streaming) {
    m_levelStreaming[k - 1] = streaming;
    m_storedLevels[k - 1] = value;
    if (k == m_sustain) m_sustainStatus = streaming ? PS_STREAMING : PS_ONE_CHANGE;
    // Stage k - 1 heads for Level k; stage k - 2 takes its own stored target again.
    if (m_stage < kEnded && (m_stage == k - 1 || m_stage == k - 2))
        m_delta = m_latchedScaler * m_storedLevels[m_stage] - m_start;
    ClearStepMarker();
}

void Module::OnTimeChanged(int32_t k, float value, bool streaming) {
    m_storedTimes[k - 1] = value;
    m_timeStreaming[k - 1] = streaming;
    m_timesChanged = true;
    if (m_stage < kEnded && (m_stage == k - 1 || m_stage == k - 2)) RescaleRunningStage();
    ClearStepMarker();
}

void Module::ApplyRepeatChoice() {
    const int32_t wired = m_repeatChoice;
    int32_t r = wired < -1 ? -1 : (wired > N - 2 ? N - 2 : wired);
    if (m_sustain != -1 && m_sustain <= r) r = -1;
    m_repeat = r;
    m_info.repeat_from_stage = r;
}

// A new time for the running stage: it keeps the phase it has reached and
// finishes at the new speed. A Step stage ends instead.
void Module::RescaleRunningStage() {
    const int32_t length = StageLength(m_storedTimes[m_stage]);
    m_increment = length > 0 ? 1.0f / static_cast<float>(length) : 1.0f;
    if (m_phase == kStepMarker) {
        m_remaining = -1;
        return;
    }
    const int32_t rest = SaturatingRound((1.0f - m_phase) / m_increment);
    m_remaining = rest < -1 ? -1 : rest;
}

}  // namespace contoura
