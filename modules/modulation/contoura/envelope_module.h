// The envelope's DSP object: the stage machine, its pin handlers and the
// EnvelopeInfo record it keeps for the GUI object.
//
// pin_texts.h       what the host is told besides the pin table below
// pin_events.cpp    pin changes, and the rescaling of the running stage
// stage_machine.cpp stage set-up and what each pass of a run does
// process.cpp       the three process functions, HOLD and SUSTAIN
// display_feed.cpp  the record, its sends and periodic refresh
// contoura.cpp      start-up, reset, the facts and the plug-in's two objects
#pragma once

#include <cstdint>

#include "envelope_build.h"
#include "envelope_info.h"
#include "pin_texts.h"
#include "se_module.h"
#include "se_sleep_countdown.h"

namespace contoura {

constexpr int32_t kEnded = N;     // the last stage has finished
constexpr int32_t kIdle = N + 1;  // nothing has run since start-up or reset
constexpr float kStepMarker = -1.0f;  // the phase of a Step stage in progress

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {
        for (int32_t i = 0; i < N; ++i) {
            m_levelPins[i] = nullptr;
            m_timePins[i] = nullptr;
            m_shapes[i] = 0;
            m_storedLevels[i] = 0.0f;
            m_storedTimes[i] = 0.0f;
            m_levelStreaming[i] = false;
            m_timeStreaming[i] = false;
        }
        m_info = EnvelopeInfo{};
    }
    ~Module() override = default;

    void OnPinStatus(SEPin* pin) override;
    void OnEvent(SETimedEvent* event) override {
        if (event->type == EVT_RESET) Reset();
        SEModule_base::OnEvent(event);
    }
    void OnStart() override;
    void OnWake() override {
        m_eventClockTaken = false;
        m_runningClock = SampleClock();
        m_sleepCountdown.Restart();
    }
    void OnReset(int32_t) override { Reset(); }

    void ProcessEnvelope(int32_t offset, int32_t frames);
    void ProcessGateSplit(int32_t offset, int32_t frames);
    void ProcessInactive(int32_t offset, int32_t frames);

private:
    // What the gate and the stage call for at the start of a pass.
    enum class Action { Continue, Restart, RepeatFromSustain, RepeatFromEnd, Release, Hold, Sustain };

    void Reset();

    // The stage machine.
    bool GateHighForThisCall();
    Action NextAction(bool gateHigh);
    float Point(int32_t k, int32_t offset) const { return k == 0 ? m_startLevel[offset] : m_levelPins[k - 1][offset]; }
    int32_t StageLength(float time) const;
    int32_t ComputeTotalLength() const;
    void BeginStage(int32_t stage, float start, int32_t offset, int32_t minimumLength = 0);
    void Restart(int32_t offset);
    void RepeatFrom(int32_t point, int32_t offset);
    bool SetUpStage(int32_t offset);
    int32_t RenderRun(int32_t offset, int32_t frames);
    void EndStage(int32_t offset);
    void ReportRunStatus(bool forced);
    void Hold(int32_t offset, int32_t frames);
    void Sustain(int32_t offset, int32_t frames);
    void ReportStatus(int32_t status);
    void CountTowardsSleep(int32_t frames);

    // Pin changes.
    void OnLevelChanged(int32_t k, float value, bool streaming);
    void OnTimeChanged(int32_t k, float value, bool streaming);
    void RescaleRunningStage();
    void ClearStepMarker() {
        if (m_phase == kStepMarker) m_phase = 0.0f;
    }
    void ApplyRepeatChoice();

    // The display feed.
    void SetUpRecord();
    bool PeriodicRefreshRuns() const { return m_refreshCounter != 0 && m_displayRate != 0; }
    void RefreshRecordFromPins();
    void SendRecord() { SendToGui(static_cast<int32_t>(reinterpret_cast<intptr_t>(&m_info)), 0, nullptr); }
    void OnRecordChanged();
    void RefreshDisplayAtBlockStart(int32_t offset);
    void RefreshDisplayWhileInactive();

    // Pin variables.
    float* m_gate = nullptr;
    float* m_timeScaler = nullptr;
    float* m_levelScaler = nullptr;
    float* m_out = nullptr;
    int16_t m_sustainChoice = -1;
    int16_t m_repeatChoice = -1;
    float* m_startLevel = nullptr;
    float* m_levelPins[N];
    float* m_timePins[N];
    int16_t m_shapes[N];  // also the record's shape array
    // Two-item lists: 0 is the first item, any other value the second.
    int16_t m_timeMode = 0;
    int16_t m_retriggerMode = 0;
    int16_t m_repeatMode = 0;
    int16_t m_gateMode = 0;
    int16_t m_fastMode = 0;
    int16_t m_activeChoice = 0;
    int16_t m_displayRate = 1;

    // The stage machine.
    int32_t m_stage = kIdle;
    float m_start = 0.0f;  // K
    float m_delta = 0.0f;  // J
    float m_phase = 0.0f;
    float m_increment = 1.0f;
    int32_t m_remaining = 0;
    float m_scaler = 1.0f;
    float m_latchedScaler = 1.0f;
    float m_finalLevel = 0.0f;
    float m_lastOutput = 0.0f;  // the previous output sample
    float m_gateValue = 0.0f;
    bool m_gateStreaming = false;
    float m_lastSeenGate = -1.0f;
    float m_splitterPrevious = -1.0f;
    bool m_armed = true;
    bool m_firstTriggerPending = true;
    int32_t m_sustain = -1;  // the sustain point v, or -1
    int32_t m_repeat = -1;   // the repeat stage r, or -1
    float m_timeUnitSeconds = 441000.0f;
    float m_timeUnitMilliseconds = 441.0f;
    float m_timeUnit = 441000.0f;
    float m_timeFactor = 441000.0f;  // F
    int32_t m_totalLength = 0;
    bool m_timesChanged = false;
    int32_t m_reportedStatus = 1;
    int32_t m_sustainStatus = 1;
    bool m_active = false;
    uint32_t m_runningClock = 0;
    bool m_eventClockTaken = false;
    // Held at 0: a host that keeps calling is asked to sleep at every call.
    SESleepCountdown m_sleepCountdown{SESleepCountdown::AtZero::Stops};  // restarts from m_hostBlockSize
    int32_t m_hostBlockSize = DEFAULT_BLOCK_SIZE;
    int32_t m_rate = 44100;  // the host rate truncated to an integer
    SEPin* m_outPin = nullptr;

    // The record and what feeds it.
    EnvelopeInfo m_info;
    float m_storedLevels[N];
    float m_storedTimes[N];
    bool m_startLevelStreaming = false;
    bool m_levelStreaming[N];
    bool m_timeStreaming[N];
    int32_t m_refreshCounter = 0;  // -1: recount pending
    int32_t m_refreshInterval = 735;
    uint32_t m_nextRefresh = 0;
    int64_t m_lastSendClock = -1;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0, SEBind<&Module::m_gate>},
        {"Time Scaler (Ratio)", DR_INPUT, DT_FSAMPLE, "1.00", "2,0,2,0", 0, SEBind<&Module::m_timeScaler>},
        {"Level Scaler (*Latched)", DR_INPUT, DT_FSAMPLE, "10.00", nullptr, 0, SEBind<&Module::m_levelScaler>},
        {"Env.Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_out>},
        {"Sustain Stage", DR_INPUT, DT_CHOICE, "3", kBuild.sustainList, 0, SEBind<&Module::m_sustainChoice>},
        {"Repeat From Stage", DR_INPUT, DT_CHOICE, "-1", kBuild.repeatList, 0, SEBind<&Module::m_repeatChoice>},
        {"Start Level", DR_INPUT, DT_FSAMPLE, "0.0", kLevelRange, 0, SEBind<&Module::m_startLevel>},
        {"Level %0.0f", DR_INPUT, DT_FSAMPLE, "0.0", kLevelRange, 0, SEBind<&Module::m_levelPins>, N,
         SERunLabel::Numbered},
        {"Time %0.0f", DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0, SEBind<&Module::m_timePins>, N, SERunLabel::Numbered},
        {"Shape %0.0f", DR_INPUT, DT_CHOICE, "0", kShapeList, 0, SEBind<&Module::m_shapes>, N, SERunLabel::Numbered},
        {"Time Mode", DR_INPUT, DT_CHOICE, "0", "Time(s),Time(ms)", 0, SEBind<&Module::m_timeMode>},
        {"ReTrigger Mode", DR_INPUT, DT_CHOICE, "0", kModeList, IO_HOST_FLAG_4000, SEBind<&Module::m_retriggerMode>},
        {"Repeat Mode", DR_INPUT, DT_CHOICE, "0", kModeList, 0, SEBind<&Module::m_repeatMode>},
        {"Gate Mode", DR_INPUT, DT_CHOICE, "0", "Release,Hold", 0, SEBind<&Module::m_gateMode>},
        {"Fast Gate/Osc Mode", DR_INPUT, DT_CHOICE, "0", kOffOn, 0, SEBind<&Module::m_fastMode>},
        {"Active", DR_INPUT, DT_CHOICE, "0", kOffOn, 0, SEBind<&Module::m_activeChoice>},
        {"Display Update Rate", DR_INPUT, DT_CHOICE, "1", "Slow,Med,Fast", 0, SEBind<&Module::m_displayRate>},
        {"QV_Envelope Info>", DR_OUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},  // written by the GUI object
    };
    static_assert(SEPinCount(kPinTable) == kPins.Count(), "a row per pin of the build");
};

}  // namespace contoura
