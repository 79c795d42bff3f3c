// The process functions: the envelope in runs, the audio-rate gate split at
// its edges, and the inactive output. HOLD and SUSTAIN end a call's runs.
#include "envelope_module.h"
#include "se_gate_sample.h"

namespace contoura {

void Module::ProcessEnvelope(int32_t offset, int32_t frames) {
    m_eventClockTaken = false;
    RefreshDisplayAtBlockStart(offset);
    m_timeFactor = m_timeScaler[offset] * 10.0f * m_timeUnit;
    if (m_timesChanged) {
        m_timesChanged = false;
        m_totalLength = ComputeTotalLength();
    }
    const bool high = GateHighForThisCall();

    while (frames > 0) {
        bool forceReport = false;
        switch (NextAction(high)) {
        case Action::Hold: Hold(offset, frames); return;
        case Action::Sustain: Sustain(offset, frames); return;
        case Action::Restart:
            Restart(offset);
            forceReport = true;
            break;
        case Action::RepeatFromSustain:
            RepeatFrom(m_sustain, offset);
            forceReport = true;
            break;
        case Action::RepeatFromEnd:
            RepeatFrom(N, offset);
            forceReport = true;
            break;
        case Action::Release: BeginStage(m_sustain, m_lastOutput, offset); break;
        case Action::Continue: break;
        }

        // The stage just begun, or the one running, renders from here.
        if (SetUpStage(offset)) forceReport = true;
        ReportRunStatus(forceReport);
        const int32_t rendered = RenderRun(offset, frames);
        if (rendered == frames) return;
        offset += rendered;
        frames -= rendered;
        EndStage(offset);
    }
}

// The gate streams: split the call at its edges, so that the envelope sees a
// steady gate value (1.0 or 0.0) in each run.
void Module::ProcessGateSplit(int32_t offset, int32_t frames) {
    int32_t split = 0;
    bool previousHigh = SEGateSampleHigh(m_splitterPrevious);
    for (int32_t j = 0; j < frames; ++j) {
        const bool high = SEGateSampleHigh(m_gate[offset + j]);
        if (high != previousHigh) {
            if (j > split) ProcessEnvelope(offset + split, j - split);
            m_gateValue = high ? 1.0f : 0.0f;
            split = j;
        }
        previousHigh = high;
    }
    m_splitterPrevious = m_gate[offset + frames - 1];
    ProcessEnvelope(offset + split, frames - split);
}

void Module::ProcessInactive(int32_t offset, int32_t frames) {
    m_eventClockTaken = false;
    if (PeriodicRefreshRuns()) {
        RefreshDisplayWhileInactive();
    } else {
        if (m_sleepCountdown.Tick(frames)) SleepProcess();
    }
    for (int32_t i = 0; i < frames; ++i) m_out[offset + i] = 0.0f;
    m_lastOutput = 0.0f;
    m_runningClock += static_cast<uint32_t>(frames);
}

// A moving stage streams, a flat one is static; Fast Gate/Osc Mode reports
// nothing from here.
void Module::ReportRunStatus(bool forced) {
    if (m_fastMode != 0) return;
    const int32_t status = m_delta == 0.0f ? PS_ONE_CHANGE : PS_STREAMING;
    if (forced || m_reportedStatus != status) ReportStatus(status);
}

void Module::ReportStatus(int32_t status) {
    m_reportedStatus = status;
    if (m_outPin != nullptr) m_outPin->SendStatus(m_runningClock, status);
}

void Module::CountTowardsSleep(int32_t frames) {
    if (m_gateStreaming || PeriodicRefreshRuns()) return;
    if (m_sleepCountdown.Tick(frames)) SleepProcess();
}

void Module::Hold(int32_t offset, int32_t frames) {
    if (m_fastMode == 0 && m_reportedStatus != PS_ONE_CHANGE) ReportStatus(PS_ONE_CHANGE);
    for (int32_t i = 0; i < frames; ++i) m_out[offset + i] = m_finalLevel;
    m_lastOutput = m_finalLevel;
    m_runningClock += static_cast<uint32_t>(frames);
    CountTowardsSleep(frames);
}

void Module::Sustain(int32_t offset, int32_t frames) {
    if (m_fastMode == 0) {
        if (m_sustainStatus != m_reportedStatus) ReportStatus(m_sustainStatus);
        if (m_sustainStatus == PS_ONE_CHANGE) CountTowardsSleep(frames);
    }
    // The scaler acts sample by sample while the envelope holds.
    const float level = Point(m_sustain, offset);
    for (int32_t i = 0; i < frames; ++i) m_out[offset + i] = level * m_levelScaler[offset + i];
    m_lastOutput = m_out[offset + frames - 1];
    m_runningClock += static_cast<uint32_t>(frames);
    m_latchedScaler = m_levelScaler[offset + frames - 1];
}

}  // namespace contoura
