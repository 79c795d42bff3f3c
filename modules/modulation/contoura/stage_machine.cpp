// The stage machine's pieces: stage lengths, beginning a stage (RESTART,
// REPEAT, RELEASE, the next stage), the gate as a call sees it, what a pass
// does next, and rendering the running stage.
#include "envelope_module.h"
#include "float_to_int.h"
#include "stage_shapes.h"

namespace contoura {

// Samples of a stage of this time: time x F, nearest, ties to even. A
// negative or NaN product lasts 0 samples, so every repeat consumes samples.
int32_t Module::StageLength(float time) const {
    const float samples = time * m_timeFactor;
    return samples > 0.0f ? SaturatingRound(samples) : 0;
}

// Only ever tested for zero; a stage of no length adds nothing to it.
int32_t Module::ComputeTotalLength() const {
    int32_t total = 0;
    for (int32_t i = 0; i < N; ++i) {
        const float samples = m_storedTimes[i] * m_timeFactor;
        total = SaturatingTruncate(static_cast<float>(total) + (samples > 0.0f ? samples : 0.0f));
    }
    return total;
}

void Module::BeginStage(int32_t stage, float start, int32_t offset, int32_t minimumLength) {
    m_stage = stage;
    m_start = start;
    int32_t length = StageLength(m_timePins[stage][offset]);
    if (length < minimumLength) length = minimumLength;
    m_remaining = length;
    m_increment = length > 0 ? 1.0f / static_cast<float>(length) : 1.0f;
    m_phase = 0.0f;
    m_latchedScaler = m_scaler;
}

void Module::Restart(int32_t offset) {
    float start = Point(0, offset) * m_scaler;
    if (m_retriggerMode != 0) {
        if (m_firstTriggerPending)
            m_firstTriggerPending = false;
        else
            start = m_lastOutput;
    }
    BeginStage(0, start, offset);
}

void Module::RepeatFrom(int32_t point, int32_t offset) {
    const float start = Point(m_repeatMode != 0 ? point : m_repeat, offset) * m_scaler;
    BeginStage(m_repeat, start, offset, 1);
}

// The gate as this call sees it. In Hold mode a running envelope ignores a
// falling gate, and a rising edge ends it so that the next pass restarts it.
bool Module::GateHighForThisCall() {
    const float g = m_gateValue;
    if (m_gateMode != 0 && m_stage < kEnded) {
        if (g <= 0.0f) {
            m_lastSeenGate = g;
        } else if (g > 0.0f && m_lastSeenGate <= 0.0f) {
            m_lastSeenGate = g;
            m_stage = kEnded;
            m_armed = true;
        }
        return true;
    }
    m_lastSeenGate = g;
    return g > 0.0f;
}

Module::Action Module::NextAction(bool high) {
    if (m_stage >= kEnded) {
        if (!high) {
            m_armed = true;
            return Action::Hold;
        }
        if (m_totalLength == 0) return Action::Hold;
        if (m_sustain != -1 || m_armed) {
            m_armed = false;
            return Action::Restart;
        }
        return m_repeat != -1 ? Action::RepeatFromEnd : Action::Hold;
    }
    if (m_sustain == -1) {
        if (!high) {
            m_armed = true;
        } else if (m_armed) {
            m_armed = false;
            return Action::Restart;
        }
        return Action::Continue;
    }
    if (m_stage < m_sustain) return high ? Action::Continue : Action::Release;
    if (m_stage == m_sustain && m_phase == 0.0f) {
        if (!high) return Action::Release;
        return m_repeat != -1 ? Action::RepeatFromSustain : Action::Sustain;
    }
    if (high) {
        m_armed = true;
        return Action::Restart;
    }
    return Action::Continue;
}

// A stage that has just begun takes its target now. Returns whether its
// status must be reported even when unchanged (a Step stage).
bool Module::SetUpStage(int32_t offset) {
    if (m_phase != 0.0f) return false;
    const float target = m_latchedScaler * Point(m_stage + 1, offset);
    if (m_shapes[m_stage] == kStep) {
        m_start = target;
        m_delta = 0.0f;
        m_phase = kStepMarker;
        return true;
    }
    m_delta = target - m_start;
    return false;
}

// Renders the running stage until it ends or the frames do; returns the
// samples written. Phase and remaining carry over to the next call.
int32_t Module::RenderRun(int32_t offset, int32_t frames) {
    const int32_t left = m_remaining > 0 ? m_remaining : 0;
    const int32_t count = left < frames ? left : frames;
    RenderShape(m_shapes[m_stage], m_out + offset, count, m_start, m_delta, m_phase, m_increment);
    if (count > 0) m_lastOutput = m_out[offset + count - 1];
    m_remaining -= count;
    m_runningClock += static_cast<uint32_t>(count);
    return count;
}

// The stage has ended at offset; the next one starts where it was heading.
void Module::EndStage(int32_t offset) {
    const float previousLatched = m_latchedScaler;
    ++m_stage;
    if (m_stage < kEnded) {
        BeginStage(m_stage, Point(m_stage, offset) * previousLatched, offset);
    } else {
        m_finalLevel = Point(N, offset) * m_scaler;
        m_sleepCountdown.Restart();
    }
}

}  // namespace contoura
