// QV_Contoura_16 and QV_Contoura_8: a multi-stage envelope with a shape per
// stage, a sustain point, a repeat point and an audio-rate gate. One source;
// CONTOURA_STAGES (16 or 8) selects the build.
//
// The DSP object also keeps an EnvelopeInfo record of its live settings and
// sends its address to the GUI object, which publishes it on the GUI pin
// "QV_Envelope Info>" for an envelope display.
#include <cstdint>
#include <cstring>

#include "envelope_info.h"
#include "float_to_int.h"
#include "se_plugin.h"
#include "stage_shapes.h"

#ifndef CONTOURA_STAGES
#error "CONTOURA_STAGES selects the build: 16 or 8"
#endif

namespace {

constexpr int32_t N = CONTOURA_STAGES;
static_assert(N == 16 || N == 8, "the envelope is built with 16 or 8 stages");

constexpr int32_t kEnded = N;     // the last stage has finished
constexpr int32_t kIdle = N + 1;  // nothing has run since start-up or reset
constexpr float kStepMarker = -1.0f;  // the phase of a Step stage in progress

// Pin indices; every pin before the info pin gets an SEPin, so these are
// slot numbers too.
enum : int32_t {
    kPinGate = 0,
    kPinTimeScaler,
    kPinLevelScaler,
    kPinOut,
    kPinSustain,
    kPinRepeat,
    kPinStartLevel,
    kPinFirstLevel,
    kPinFirstTime = kPinFirstLevel + N,
    kPinFirstShape = kPinFirstTime + N,
    kPinTimeMode = kPinFirstShape + N,
    kPinRetriggerMode,
    kPinRepeatMode,
    kPinGateMode,
    kPinFastMode,
    kPinActive,
    kPinDisplayRate,
    kPinInfo,
};

struct BuildTexts {
    const char* moduleName;
    const char* uniqueId;
    const char* sustainList;
    const char* repeatList;
};
constexpr BuildTexts kBuild =
    N == 16 ? BuildTexts{"QV_Contoura_16", "Contoura_16_Stage_v3_QV2008",
                         "OFF=-1,1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                         "OFF=-1,Start,1,2,3,4,5,6,7,8,9,10,11,12,13,14"}
            : BuildTexts{"QV_Contoura_8", "Contoura_8_Stage_v3_QV2008", "OFF=-1,1=1,2,3,4,5,6,7",
                         "OFF=-1,Start,1,2,3,4,5,6"};

const char* const kLevelLabels[] = {"Level 1",  "Level 2",  "Level 3",  "Level 4",  "Level 5",  "Level 6",
                                    "Level 7",  "Level 8",  "Level 9",  "Level 10", "Level 11", "Level 12",
                                    "Level 13", "Level 14", "Level 15", "Level 16"};
const char* const kTimeLabels[] = {"Time 1",  "Time 2",  "Time 3",  "Time 4",  "Time 5",  "Time 6",
                                   "Time 7",  "Time 8",  "Time 9",  "Time 10", "Time 11", "Time 12",
                                   "Time 13", "Time 14", "Time 15", "Time 16"};
const char* const kShapeLabels[] = {"Shape 1",  "Shape 2",  "Shape 3",  "Shape 4",  "Shape 5",  "Shape 6",
                                    "Shape 7",  "Shape 8",  "Shape 9",  "Shape 10", "Shape 11", "Shape 12",
                                    "Shape 13", "Shape 14", "Shape 15", "Shape 16"};
static_assert(sizeof kLevelLabels / sizeof kLevelLabels[0] >= N, "a label per stage");

const char* const kShapeList =
    "Linear,Exp,Inv.Exp,Exp2,Inv.Exp2,Root,Inv.Root,Exp.Root,Inv.Exp.Root,S_Crv,Inv.S_Crv,S_Crv2,Inv.S_Crv2,Step";
const char* const kLevelRange = "10,-10,10,-10";
const char* const kModeList = "ReStart,PickUp";
const char* const kOffOn = "OFF,ON";

const char* const kAboutText =
    "Independent Multi-Stage Envelope Generator with Repeat & One_shot capability\n"
    "Ver:4.00\n"
    "\n"
    "Each stage has Independent Level/Time and Shape (Contour)\n"
    "This envelope has a variable Sustain stage with stage Repeating capability\n"
    "For a 'one-shot' envelope set:- 'Sustain Stage'=OFF and 'Repeat From Stage'= OFF\n"
    "For an 'All repeating' envelope set:- 'Sustain Stage'= OFF and 'Repeat From Stage'= Start\n"
    "\n"
    "Gate/Trigger: When High (non zero) the Envelope will trigger and repeat if required until released (Off)\n"
    "Time Scaler: Adjusts all stage times by this ratio - for Keyboard tracking etc\n"
    "Sustain Stage: Sets which stage is 'sustained' (Held) while the Gate is High\n"
    "   OFF: no sustain stage - the envelope will continue to the end\n"
    "Repeat From Stage: If set the envelope will go back to this stage when the 'Sustain Stage' point is reached\n"
    "   If 'Sustain_Stage' is OFF the envelope will repeat from this stage when the envelope ends\n"
    "ReTrigger/Repeat Mode: ReStart: Uses the Level set in the envelope\n"
    "   PickUp: Uses the Last envelope output level\n"
    "Fast Gate/Osc Mode: Set to ON *Only* if triggering the Envelope at *Audio Rates*\n"
    "   Output stays 'Running' and module uses less CPU\n"
    "Active: Off,On\n";

bool Describe(SEPinProperties* p, void* variable, int32_t direction, int32_t datatype, const char* label,
              const char* initialText, const char* extraText = nullptr, int32_t flags = 0) {
    p->variable = variable;
    p->direction = direction;
    p->datatype = datatype;
    p->label = label;
    p->initialText = initialText;
    p->extraText = extraText;
    p->flags = flags;
    return true;
}

// The gate splitter's test: a sample is high when its sign bit is clear and
// it is not zero, so -0.0 is low.
bool GateSampleHigh(float sample) {
    uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return (bits & 0x80000000u) == 0 && bits != 0;
}

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {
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
    bool DescribePin(int32_t index, SEPinProperties* p) override;
    void OnWake() override {
        m_eventClockTaken = false;
        m_runningClock = SampleClock();
        m_sleepCountdown = m_hostBlockSize;
    }
    void OnReset(int32_t) override { Reset(); }

    void ProcessEnvelope(int32_t offset, int32_t frames);
    void ProcessGateSplit(int32_t offset, int32_t frames);
    void ProcessInactive(int32_t offset, int32_t frames);

private:
    // What the gate and the stage call for at the start of a pass.
    enum class Step { Continue, Restart, RepeatFromSustain, RepeatFromEnd, Release, Hold, Sustain };

    void Reset();
    bool GateHighForThisCall();
    Step NextStep(bool gateHigh);
    float Point(int32_t k, int32_t offset) const { return k == 0 ? m_startLevel[offset] : m_levelPins[k - 1][offset]; }
    int32_t StageLength(float time) const;
    void BeginStage(int32_t stage, float start, int32_t offset, int32_t minimumLength = 0);
    void Restart(int32_t offset);
    void RepeatFrom(int32_t point, int32_t offset);
    bool SetUpStage(int32_t offset);
    void Hold(int32_t offset, int32_t frames);
    void Sustain(int32_t offset, int32_t frames);
    void ReportStatus(int32_t status);
    void CountTowardsSleep(int32_t frames);
    void RescaleRunningStage();
    void ClearStepMarker() {
        if (m_phase == kStepMarker) m_phase = 0.0f;
    }
    int32_t ComputeTotalLength() const;
    void ApplyRepeatChoice();

    // The display feed.
    bool PeriodicRefreshRuns() const { return m_refreshCounter != 0 && m_displayRate != 0; }
    void RefreshRecordFromPins();
    void SendRecord() { SendToGui(static_cast<int32_t>(reinterpret_cast<intptr_t>(&m_info)), 0, nullptr); }
    void OnRecordChanged();
    void RefreshDisplayAtBlockStart(int32_t offset);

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
    int32_t m_sleepCountdown = 0;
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
};

bool Module::DescribePin(int32_t index, SEPinProperties* p) {
    if (index >= kPinFirstLevel && index < kPinFirstLevel + N) {
        const int32_t i = index - kPinFirstLevel;
        return Describe(p, &m_levelPins[i], DR_INPUT, DT_FSAMPLE, kLevelLabels[i], "0.0", kLevelRange);
    }
    if (index >= kPinFirstTime && index < kPinFirstTime + N) {
        const int32_t i = index - kPinFirstTime;
        return Describe(p, &m_timePins[i], DR_INPUT, DT_FSAMPLE, kTimeLabels[i], "0.0");
    }
    if (index >= kPinFirstShape && index < kPinFirstShape + N) {
        const int32_t i = index - kPinFirstShape;
        return Describe(p, &m_shapes[i], DR_INPUT, DT_CHOICE, kShapeLabels[i], "0", kShapeList);
    }
    switch (index) {
    case kPinGate: return Describe(p, &m_gate, DR_INPUT, DT_FSAMPLE, "Gate/Trigger", "0.0");
    case kPinTimeScaler: return Describe(p, &m_timeScaler, DR_INPUT, DT_FSAMPLE, "Time Scaler (Ratio)", "1.00", "2,0,2,0");
    case kPinLevelScaler: return Describe(p, &m_levelScaler, DR_INPUT, DT_FSAMPLE, "Level Scaler (*Latched)", "10.00");
    case kPinOut: return Describe(p, &m_out, DR_OUT, DT_FSAMPLE, "Env.Out", nullptr);
    case kPinSustain: return Describe(p, &m_sustainChoice, DR_INPUT, DT_CHOICE, "Sustain Stage", "3", kBuild.sustainList);
    case kPinRepeat: return Describe(p, &m_repeatChoice, DR_INPUT, DT_CHOICE, "Repeat From Stage", "-1", kBuild.repeatList);
    case kPinStartLevel: return Describe(p, &m_startLevel, DR_INPUT, DT_FSAMPLE, "Start Level", "0.0", kLevelRange);
    case kPinTimeMode: return Describe(p, &m_timeMode, DR_INPUT, DT_CHOICE, "Time Mode", "0", "Time(s),Time(ms)");
    case kPinRetriggerMode:
        return Describe(p, &m_retriggerMode, DR_INPUT, DT_CHOICE, "ReTrigger Mode", "0", kModeList, IO_HOST_FLAG_4000);
    case kPinRepeatMode: return Describe(p, &m_repeatMode, DR_INPUT, DT_CHOICE, "Repeat Mode", "0", kModeList);
    case kPinGateMode: return Describe(p, &m_gateMode, DR_INPUT, DT_CHOICE, "Gate Mode", "0", "Release,Hold");
    case kPinFastMode: return Describe(p, &m_fastMode, DR_INPUT, DT_CHOICE, "Fast Gate/Osc Mode", "0", kOffOn);
    case kPinActive: return Describe(p, &m_activeChoice, DR_INPUT, DT_CHOICE, "Active", "0", kOffOn);
    case kPinDisplayRate: return Describe(p, &m_displayRate, DR_INPUT, DT_CHOICE, "Display Update Rate", "1", "Slow,Med,Fast");
    case kPinInfo: return Describe(p, nullptr, DR_OUT, DT_INT32, "QV_Envelope Info>", nullptr, nullptr, IO_UI_COMMUNICATION);
    default: return false;
    }
}

void Module::OnStart() {
    SEModule_base::OnStart();
    m_hostBlockSize = CurrentBlockSize();
    m_rate = SaturatingTruncate(CurrentSampleRate());
    m_refreshInterval = m_rate / 60;
    m_finalLevel = 0.0f;
    m_outPin = PinSlotCount() > kPinOut ? PinAt(kPinOut) : nullptr;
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
    m_sleepCountdown = m_hostBlockSize;
    m_retriggerMode = 0;

    m_info.stage_count = N;
    m_info.start_level = 0.0f;
    m_info.levels = m_storedLevels;
    m_info.times = m_storedTimes;
    m_info.shapes = m_shapes;
    m_info.sustain_stage = 0;
    m_info.repeat_from_stage = 0;
    m_info.reserved = 0;
}

void Module::Reset() {
    m_finalLevel = 0.0f;
    m_stage = kIdle;
    m_reportedStatus = -1;
    m_armed = true;
    m_firstTriggerPending = true;
    m_lastSeenGate = -1.0f;
    m_splitterPrevious = -1.0f;
    m_sleepCountdown = m_hostBlockSize;
}

// ---------------------------------------------------------------- pin events

void Module::OnPinStatus(SEPin* pin) {
    if (!m_eventClockTaken) {
        m_eventClockTaken = true;
        m_runningClock = SampleClock();
    }
    const bool streaming = pin->Status() == PS_STREAMING;
    const int32_t statusNumber = streaming ? PS_STREAMING : PS_ONE_CHANGE;
    m_sleepCountdown = m_hostBlockSize;
    bool recordChanged = false;
    const int32_t slot = pin->Index();

    if (slot >= kPinFirstLevel && slot < kPinFirstLevel + N) {
        const int32_t k = slot - kPinFirstLevel + 1;
        m_levelStreaming[k - 1] = streaming;
        m_storedLevels[k - 1] = pin->CurrentSample();
        recordChanged = true;
        if (k == m_sustain) m_sustainStatus = statusNumber;
        // The running stage heads for Level k or starts from it.
        if (m_stage < kEnded && (m_stage == k - 1 || m_stage == k - 2))
            m_delta = m_latchedScaler * m_storedLevels[m_stage] - m_start;
        ClearStepMarker();
    } else if (slot >= kPinFirstTime && slot < kPinFirstTime + N) {
        const int32_t k = slot - kPinFirstTime + 1;
        m_storedTimes[k - 1] = pin->CurrentSample();
        m_timeStreaming[k - 1] = streaming;
        m_timesChanged = true;
        recordChanged = true;
        if (m_stage < kEnded && (m_stage == k - 1 || m_stage == k - 2)) RescaleRunningStage();
        ClearStepMarker();
    } else if (slot >= kPinFirstShape && slot < kPinFirstShape + N) {
        recordChanged = true;  // the host has written the shape member, which the record points to
        ClearStepMarker();
    } else {
        switch (slot) {
        case kPinGate:
            m_gateValue = pin->CurrentSample();
            m_gateStreaming = streaming;
            if (!streaming) m_splitterPrevious = m_gateValue;
            break;
        case kPinTimeScaler:
            m_timeFactor = pin->CurrentSample() * 10.0f * m_timeUnit;
            m_timesChanged = true;
            return;
        case kPinLevelScaler:
            m_scaler = pin->CurrentSample();
            m_sustainStatus = statusNumber;
            ClearStepMarker();
            return;
        case kPinSustain: {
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
        case kPinRepeat:
            ApplyRepeatChoice();
            recordChanged = true;
            ClearStepMarker();
            break;
        case kPinStartLevel:
            m_info.start_level = pin->CurrentSample();
            m_startLevelStreaming = streaming;
            recordChanged = true;
            break;
        case kPinTimeMode:
            m_timeUnit = m_timeMode != 0 ? m_timeUnitMilliseconds : m_timeUnitSeconds;
            m_timeFactor = PinAt(kPinTimeScaler)->CurrentSample() * 10.0f * m_timeUnit;
            m_timesChanged = true;
            break;
        case kPinActive:
            m_active = m_activeChoice != 0;
            if (!m_active) {
                ChooseProcessFunction(&Module::ProcessInactive);
                ReportStatus(PS_ONE_CHANGE);
            }
            break;
        case kPinDisplayRate:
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

// ---------------------------------------------------------------- stages

// Samples of a stage of this time: time x F, nearest, ties to even. A
// negative or NaN product lasts 0 samples, so every repeat consumes samples.
int32_t Module::StageLength(float time) const {
    const float samples = time * m_timeFactor;
    return samples > 0.0f ? SaturatingRound(samples) : 0;
}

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

Module::Step Module::NextStep(bool high) {
    if (m_stage >= kEnded) {
        if (!high) {
            m_armed = true;
            return Step::Hold;
        }
        if (m_totalLength == 0) return Step::Hold;
        if (m_sustain != -1 || m_armed) {
            m_armed = false;
            return Step::Restart;
        }
        return m_repeat != -1 ? Step::RepeatFromEnd : Step::Hold;
    }
    if (m_sustain == -1) {
        if (!high) {
            m_armed = true;
        } else if (m_armed) {
            m_armed = false;
            return Step::Restart;
        }
        return Step::Continue;
    }
    if (m_stage < m_sustain) return high ? Step::Continue : Step::Release;
    if (m_stage == m_sustain && m_phase == 0.0f) {
        if (!high) return Step::Release;
        return m_repeat != -1 ? Step::RepeatFromSustain : Step::Sustain;
    }
    if (high) {
        m_armed = true;
        return Step::Restart;
    }
    return Step::Continue;
}

// A stage that has just begun takes its target now. Returns whether its
// status must be reported even when unchanged (a Step stage).
bool Module::SetUpStage(int32_t offset) {
    if (m_phase != 0.0f) return false;
    const float target = m_latchedScaler * Point(m_stage + 1, offset);
    if (m_shapes[m_stage] == contoura::kStep) {
        m_start = target;
        m_delta = 0.0f;
        m_phase = kStepMarker;
        return true;
    }
    m_delta = target - m_start;
    return false;
}

void Module::ReportStatus(int32_t status) {
    m_reportedStatus = status;
    if (m_outPin != nullptr) m_outPin->SendStatus(m_runningClock, status);
}

void Module::CountTowardsSleep(int32_t frames) {
    if (m_gateStreaming || PeriodicRefreshRuns()) return;
    m_sleepCountdown -= frames;
    if (m_sleepCountdown <= 0) HostRequest(DSPREQ_SLEEP, 0, 0, nullptr, 0.0f);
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

// ---------------------------------------------------------------- process functions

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
        switch (NextStep(high)) {
        case Step::Hold: Hold(offset, frames); return;
        case Step::Sustain: Sustain(offset, frames); return;
        case Step::Restart:
            Restart(offset);
            forceReport = true;
            break;
        case Step::RepeatFromSustain:
            RepeatFrom(m_sustain, offset);
            forceReport = true;
            break;
        case Step::RepeatFromEnd:
            RepeatFrom(N, offset);
            forceReport = true;
            break;
        case Step::Release: BeginStage(m_sustain, m_lastOutput, offset); break;
        case Step::Continue: break;
        }

        // The stage just begun, or the one running, renders from here.
        if (SetUpStage(offset)) forceReport = true;
        if (m_fastMode == 0) {
            const int32_t status = m_delta == 0.0f ? PS_ONE_CHANGE : PS_STREAMING;
            if (forceReport || m_reportedStatus != status) ReportStatus(status);
        }

        const int32_t left = m_remaining > 0 ? m_remaining : 0;
        const int32_t count = left < frames ? left : frames;
        contoura::RenderShape(m_shapes[m_stage], m_out + offset, count, m_start, m_delta, m_phase, m_increment);
        if (count > 0) m_lastOutput = m_out[offset + count - 1];
        m_runningClock += static_cast<uint32_t>(count);
        if (count == frames) {
            m_remaining -= count;
            return;
        }

        // The stage has ended; the next one starts where it was heading.
        offset += count;
        frames -= count;
        const float previousLatched = m_latchedScaler;
        ++m_stage;
        if (m_stage < kEnded) {
            BeginStage(m_stage, Point(m_stage, offset) * previousLatched, offset);
        } else {
            m_finalLevel = Point(N, offset) * m_scaler;
            m_sleepCountdown = m_hostBlockSize;
        }
    }
}

// The gate streams: split the call at its edges, so that the envelope sees a
// steady gate value (1.0 or 0.0) in each run.
void Module::ProcessGateSplit(int32_t offset, int32_t frames) {
    int32_t split = 0;
    bool previousHigh = GateSampleHigh(m_splitterPrevious);
    for (int32_t j = 0; j < frames; ++j) {
        const bool high = GateSampleHigh(m_gate[offset + j]);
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
        // No recount here: a pending one keeps the refresh running while inactive.
        if (ClockNotBefore(m_runningClock, m_nextRefresh)) {
            m_nextRefresh = m_runningClock + static_cast<uint32_t>(m_refreshInterval);
            RefreshRecordFromPins();
            SendRecord();
        }
    } else {
        m_sleepCountdown -= frames;
        if (m_sleepCountdown <= 0) HostRequest(DSPREQ_SLEEP, 0, 0, nullptr, 0.0f);
    }
    for (int32_t i = 0; i < frames; ++i) m_out[offset + i] = 0.0f;
    m_lastOutput = 0.0f;
    m_runningClock += static_cast<uint32_t>(frames);
}

// ---------------------------------------------------------------- display feed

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

// ---------------------------------------------------------------- GUI side

// Publishes the record's address with a counter in the two low bits, so that
// every send is a new pin value.
class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        PinRef(kPinInfo)->WriteInt(0);
        m_counter = 0;
    }
    void OnDspMessage(int32_t value, int32_t, void*) override {
        m_counter = (m_counter + 1) & 3;
        PinRef(kPinInfo)->WriteInt(static_cast<int32_t>(static_cast<uint32_t>(value) + m_counter));
    }
    void OnGuiPinChanged(SEGuiPinRef*) override {}

private:
    uint32_t m_counter = 0;
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = kBuild.moduleName;
    descriptor->uniqueId = kBuild.uniqueId;
    descriptor->aboutText = kAboutText;
    descriptor->moduleFlags = MODULE_FLAG_200;
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
