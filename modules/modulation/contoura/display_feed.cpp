// The EnvelopeInfo record: set up at start, sent at every record change (once
// per sample clock), and refreshed from its pins while any of them streams.
#include "envelope_module.h"

namespace contoura {

void Module::SetUpRecord() {
    m_info.stage_count = N;
    m_info.start_level = 0.0f;
    m_info.levels = m_storedLevels;
    m_info.times = m_storedTimes;
    m_info.shapes = m_shapes;
    m_info.sustain_stage = 0;
    m_info.repeat_from_stage = 0;
    m_info.reserved = 0;
}

void Module::RefreshRecordFromPins() {
    m_info.start_level = m_startLevel[0];
    for (int32_t i = 0; i < N; ++i) {
        m_storedLevels[i] = m_levelPins[i][0];
        m_storedTimes[i] = m_timePins[i][0];
    }
}

// Pin events at one sample clock give one send.
void Module::OnRecordChanged() {
    m_refreshCounter = -1;
    m_nextRefresh = m_runningClock + static_cast<uint32_t>(m_refreshInterval);
    if (static_cast<int64_t>(m_runningClock) != m_lastSendClock) {
        m_lastSendClock = m_runningClock;
        SendRecord();
    }
}

// While record pins stream, the record follows them once per interval, at a
// block start.
void Module::RefreshDisplayAtBlockStart(int32_t offset) {
    if (!PeriodicRefreshRuns() || offset != 0 || !ClockNotBefore(m_runningClock, m_nextRefresh)) return;
    m_nextRefresh = m_runningClock + static_cast<uint32_t>(m_refreshInterval);
    if (m_refreshCounter == -1) {
        int32_t streaming = m_startLevelStreaming ? 1 : 0;
        for (int32_t i = 0; i < N; ++i) streaming += (m_levelStreaming[i] ? 1 : 0) + (m_timeStreaming[i] ? 1 : 0);
        m_refreshCounter = streaming;
    }
    RefreshRecordFromPins();
    SendRecord();
}

// No recount here: a pending one keeps the refresh running while inactive.
void Module::RefreshDisplayWhileInactive() {
    if (!ClockNotBefore(m_runningClock, m_nextRefresh)) return;
    m_nextRefresh = m_runningClock + static_cast<uint32_t>(m_refreshInterval);
    RefreshRecordFromPins();
    SendRecord();
}

}  // namespace contoura
