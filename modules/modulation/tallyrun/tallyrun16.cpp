// QV_Tallyrun16: counts rising edges of a pulse or oscillator input and steps
// a choice output through a range in one of seven modes. Each step is
// reported as a status change timed after its edge by a delay, a random
// humanise amount and a groove shift, so nothing runs between edges.
#include <algorithm>
#include <cmath>
#include <limits>

#include "float_to_int.h"
#include "se_gate_sample.h"
#include "se_plugin.h"
#include "se_sleep_countdown.h"
#include "tally_range.h"
#include "tallyrun16_pins.h"
#include "word_pair_random.h"

namespace {

using namespace tallyrun;

enum Mode : int16_t { kForward, kBack, kFwdBack, kBackFwd, kRandom, kFwdBack2, kBackFwd2 };
enum GrooveMode : int16_t { kGrooveOff = -1, kGrooveSequence = 0, kGrooveClock = 1 };
enum class Rule { Forward, Back, PingPong, Random, Fold };

// "Reset (to)" lists Off before the counts that "Start" and "End" use.
constexpr const char kResetList[] =
    "Off,1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,"
    "33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64";
constexpr const char* kCountList = kResetList + 4;
constexpr const char kStepList[] =
    "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31";
constexpr int16_t kMaxCount = 64;
constexpr int16_t kMaxStep = 31;

// Report clocks stay within half the clock's range ahead, so that they are
// never taken for past ones.
constexpr int64_t kLatestReport = std::numeric_limits<int32_t>::max();

// The first rising edge at or after sample i, or frames when none: past the
// high run the previous sample was in, the first high sample. Two tight
// scans; the edge itself is handled by the caller.
int32_t NextRisingEdge(const float* pulse, int32_t i, int32_t frames, bool previousHigh) {
    if (previousHigh)
        while (i < frames && SEGateSampleHigh(pulse[i])) ++i;
    while (i < frames && !SEGateSampleHigh(pulse[i])) ++i;
    return i;
}

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}
    ~Module() override = default;

    void OnPinStatus(SEPin* pin) override {
        switch (pin->Index()) {
        case SlotOf(kPulseIn):
            m_pulseStreaming = pin->Status() == PS_STREAMING;
            break;
        case SlotOf(kStart):
        case SlotOf(kEnd):
            SetRange();
            break;
        case SlotOf(kStep):
            m_range.SetStep(StepValue());
            break;
        case SlotOf(kMode):
            if (ModeValue() == m_previousMode) return;
            SelectMode();
            break;
        case SlotOf(kResetTo):
            ApplyResetTo();
            break;
        case SlotOf(kActive):
            if (IsActive()) {
                // A mode chosen while off was selected then; the sleep state
                // still has to learn that the counter is on again.
                if (ModeValue() != m_previousMode) SelectMode();
            } else {
                m_grooveCounter = 0;
                m_previousMode = -1;
                m_previousPulse = std::numeric_limits<float>::denorm_min();  // must fall before the next edge
            }
            break;
        case SlotOf(kRandomSeed): {
            const float seed = pin->CurrentSample();
            m_indexRandom = IndexWordsForSeed(seed);
            m_humaniseRandom = HumaniseWordsForSeed(seed);
            break;
        }
        case SlotOf(kGrooveMode):
        case SlotOf(kGrooveWrap):
            m_grooveMask = GrooveModeValue() == kGrooveSequence ? 15 : GrooveWrapValue() - 1;
            return;
        case SlotOf(kTransportReset):
            if (pin->Status() == PS_STREAMING || !(pin->CurrentSample() > 0.0f)) return;
            SelectMode();
            break;
        case SlotOf(kGrooveDepth):
        case SlotOf(kTempo):
            return;
        default:
            if (pin->Index() >= SlotOf(kFirstShift) && pin->Index() < SlotOf(kFirstShift) + kShiftCount) return;
            break;  // the output, "Humanise (ms)", "Delay (ms)"
        }
        RestartSleepCountdown();
    }

    void OnStart() override {
        SEModule_base::OnStart();
        m_sleepCountdown.SetRestartValue(CurrentBlockSize() + 1);
        m_msUnit = static_cast<double>(CurrentSampleRate()) * 0.01;
        m_minuteUnit = static_cast<double>(CurrentSampleRate()) * 6.0;
        ChooseProcessFunction(&Module::ProcessForward);
        m_reportPin = PinAt(SlotOf(kIndexOut));
        m_humaniseRandom = kStartupHumaniseWords;
        m_indexRandom = kStartupIndexWords;
        m_grooveCounter = 0;
        m_previousPulse = -1.0f;
        m_previousMode = -1;
        m_index = -1;
    }

    void ProcessForward(int32_t offset, int32_t frames) { Count<Rule::Forward>(offset, frames); }
    void ProcessBack(int32_t offset, int32_t frames) { Count<Rule::Back>(offset, frames); }
    void ProcessPingPong(int32_t offset, int32_t frames) { Count<Rule::PingPong>(offset, frames); }
    void ProcessRandom(int32_t offset, int32_t frames) { Count<Rule::Random>(offset, frames); }
    void ProcessFold(int32_t offset, int32_t frames) { Count<Rule::Fold>(offset, frames); }

private:
    // Groove settings read once per call.
    struct Groove {
        bool on;
        bool byIndex;  // Sequence: the shift follows the index; Clock: the pulse count
        double depth;
        double tempo;
    };

    template <Rule rule>
    void Count(int32_t offset, int32_t frames) {
        if (!IsActive()) {
            SleepProcess();
            return;
        }
        const uint32_t start = SampleClock();
        const int64_t humanise = HumaniseSamples(offset);  // shared by every edge of this call
        const Groove groove = ReadGroove(offset);
        const float* pulse = m_pulseIn + offset;
        for (int32_t i = NextRisingEdge(pulse, 0, frames, SEGateSampleHigh(m_previousPulse)); i < frames;
             i = NextRisingEdge(pulse, i + 1, frames, true)) {
            OnEdge<rule>(start, humanise + i, groove, offset);
        }
        if (frames > 0) m_previousPulse = pulse[frames - 1];
        CountDownToSleep(frames);
    }

    template <Rule rule>
    void OnEdge(uint32_t callStart, int64_t edgeDelay, const Groove& groove, int32_t offset) {
        if constexpr (rule == Rule::Random)
            m_index = static_cast<int16_t>(SaturatingRound(m_indexRandom.Next() * m_range.randomSpan + m_range.low));
        const int64_t delay = std::min(edgeDelay + GrooveSamples(groove, offset), kLatestReport);
        if (m_reportPin) m_reportPin->SendStatus(callStart + static_cast<uint32_t>(delay), PS_ONE_CHANGE);
        if constexpr (rule == Rule::Forward) m_range.AdvanceForward(m_index);
        if constexpr (rule == Rule::Back) m_range.AdvanceBack(m_index);
        if constexpr (rule == Rule::PingPong) m_range.AdvancePingPong(m_index);
        if constexpr (rule == Rule::Fold) m_range.AdvanceFold(m_index);
    }

    // Delay plus a random share of the humanise amount, in samples, never negative.
    int64_t HumaniseSamples(int32_t offset) {
        const double r = m_humaniseRandom.Next();
        return SaturatingRound(std::fabs(r * m_humanise[offset] + m_delay[offset]) * m_msUnit);
    }

    Groove ReadGroove(int32_t offset) const {
        const int16_t mode = GrooveModeValue();
        return Groove{mode != kGrooveOff, mode == kGrooveSequence, m_grooveDepth[offset], m_tempo[offset]};
    }

    // The shift picked by the index or the pulse count, in samples at the
    // reference tempo; no tempo means no shift.
    int64_t GrooveSamples(const Groove& groove, int32_t offset) {
        if (!groove.on) return 0;
        const uint32_t key = groove.byIndex ? static_cast<uint32_t>(m_index) : m_grooveCounter;
        ++m_grooveCounter;
        const double shift = m_shift[key & static_cast<uint32_t>(m_grooveMask)][offset];
        if (groove.tempo == 0.0) return 0;
        return SaturatingRound(std::fabs(shift * groove.depth * m_minuteUnit / groove.tempo));
    }

    void CountDownToSleep(int32_t frames) {
        if (!m_sleepAllowed) return;
        if (m_sleepCountdown.Tick(frames)) SleepProcess();  // held at 0: asked again at every later call
    }

    void RestartSleepCountdown() {
        m_sleepAllowed = !(m_pulseStreaming && IsActive());
        m_sleepCountdown.Restart();
    }

    void SetRange() {
        m_range.SetBounds(CountValue(m_start), CountValue(m_end));
        m_range.KeepInside(m_index);
        m_range.SetStep(StepValue());
    }

    // Restarts counting at the mode's start.
    void SelectMode() {
        m_grooveCounter = 0;
        const int16_t mode = ModeValue();
        m_previousMode = mode;
        switch (mode) {
        case kForward:
        case kFwdBack:
            m_index = m_range.low;
            m_range.direction = m_range.step;
            break;
        case kBack:
        case kBackFwd:
            m_index = m_range.high;
            m_range.direction = static_cast<int16_t>(-m_range.step);
            break;
        case kFwdBack2:
            m_index = m_range.low;
            m_range.foldCounter = m_range.low;
            m_range.direction = m_range.step;
            break;
        case kBackFwd2:
            m_index = m_range.high;
            m_range.foldCounter = static_cast<int16_t>(m_range.high + 1);
            m_range.direction = static_cast<int16_t>(-m_range.step);
            break;
        default:
            break;  // Random keeps its index
        }
        InstallProcessFor(mode);
        const int16_t resetTo = ResetToValue();
        if (SampleClock() == 0 && resetTo != 0) MoveTo(resetTo);
    }

    void InstallProcessFor(int16_t mode) {
        switch (mode) {
        case kForward: ChooseProcessFunction(&Module::ProcessForward); break;
        case kBack: ChooseProcessFunction(&Module::ProcessBack); break;
        case kFwdBack:
        case kBackFwd: ChooseProcessFunction(&Module::ProcessPingPong); break;
        case kRandom: ChooseProcessFunction(&Module::ProcessRandom); break;
        default: ChooseProcessFunction(&Module::ProcessFold); break;
        }
    }

    void ApplyResetTo() {
        const int16_t resetTo = ResetToValue();
        if (resetTo == 0) return;
        m_resetTo = resetTo;
        MoveTo(resetTo);
    }

    void MoveTo(int16_t count) {
        m_index = static_cast<int16_t>(count - 1);
        m_range.foldCounter = m_index;
    }

    // Choice inputs may be wired to any output, so every value is brought
    // into its list's range here.
    static int16_t CountValue(int16_t value) { return std::clamp<int16_t>(value, 1, kMaxCount); }
    int16_t StepValue() const { return std::clamp<int16_t>(m_step, 1, kMaxStep); }
    int16_t ModeValue() const { return std::clamp<int16_t>(m_mode, kForward, kBackFwd2); }
    bool IsActive() const { return m_active > 0; }
    int16_t GrooveModeValue() const { return std::clamp<int16_t>(m_grooveMode, kGrooveOff, kGrooveClock); }
    int16_t GrooveWrapValue() const { return std::clamp<int16_t>(m_grooveWrap, 2, 16); }
    // 0 for Off, else the count within the range.
    int16_t ResetToValue() const {
        if (m_resetTo <= 0) return 0;
        return std::clamp<int16_t>(m_resetTo, static_cast<int16_t>(m_range.low + 1), static_cast<int16_t>(m_range.high + 1));
    }

    // Pin members.
    float* m_pulseIn = nullptr;
    int16_t m_start = 0;
    int16_t m_end = 0;
    int16_t m_step = 0;
    int16_t m_mode = 0;
    int16_t m_resetTo = 0;
    int16_t m_index = -1;  // the output: the index being reported
    int16_t m_active = 0;
    float* m_randomSeed = nullptr;
    float* m_humanise = nullptr;
    float* m_delay = nullptr;
    int16_t m_grooveMode = 0;
    int16_t m_grooveWrap = 0;
    float* m_grooveDepth = nullptr;
    float* m_tempo = nullptr;
    float* m_shift[kShiftCount] = {};
    float* m_transportReset = nullptr;

    TallyRange m_range;
    int16_t m_previousMode = -1;
    uint32_t m_grooveCounter = 0;
    int16_t m_grooveMask = 15;
    float m_previousPulse = -1.0f;
    bool m_pulseStreaming = false;
    bool m_sleepAllowed = true;
    SESleepCountdown m_sleepCountdown;  // restarts from block size + 1
    WordPairRandom m_humaniseRandom = kStartupHumaniseWords;
    WordPairRandom m_indexRandom = kStartupIndexWords;
    double m_msUnit = DEFAULT_SAMPLE_RATE * 0.01;
    double m_minuteUnit = DEFAULT_SAMPLE_RATE * 6.0;
    SEPin* m_reportPin = nullptr;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Pulse/Osc In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_pulseIn>},
        {"Start", DR_INPUT, DT_CHOICE, "1", kCountList, 0, SEBind<&Module::m_start>},
        {"End", DR_INPUT, DT_CHOICE, "8", kCountList, 0, SEBind<&Module::m_end>},
        {"Step", DR_INPUT, DT_CHOICE, "1", kStepList, 0, SEBind<&Module::m_step>},
        {"Mode", DR_INPUT, DT_CHOICE, "0", "Forward,Back,Fwd+Back,Back+Fwd,Random,Fwd+Back2,Back+Fwd2", 0,
         SEBind<&Module::m_mode>},
        {"Reset (to)", DR_INPUT, DT_CHOICE, "0", kResetList, 0, SEBind<&Module::m_resetTo>},
        {"Index:Count", DR_OUT, DT_CHOICE, nullptr, nullptr, 0, SEBind<&Module::m_index>},
        {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0, SEBind<&Module::m_active>},
        {"Random Seed (ratio)", DR_INPUT, DT_FSAMPLE, "1.0", nullptr, 0, SEBind<&Module::m_randomSeed>},
        {"Humanise (ms)", DR_INPUT, DT_FSAMPLE, "0.0", "100,0,100,0", 0, SEBind<&Module::m_humanise>},
        {"Delay (ms)", DR_INPUT, DT_FSAMPLE, "0.0", "500,0,500,0", 0, SEBind<&Module::m_delay>},
        {"Groove Mode", DR_INPUT, DT_CHOICE, "1", "OFF=-1,Sequence,Clock", 0, SEBind<&Module::m_grooveMode>},
        {"Groove 'Clock Mode' Wrap", DR_INPUT, DT_CHOICE, "2", "2=2,4=4,8=8,16=16", 0, SEBind<&Module::m_grooveWrap>},
        {"Groove Depth (%)", DR_INPUT, DT_FSAMPLE, "100.00", "200,0,200,0", 0, SEBind<&Module::m_grooveDepth>},
        {"Tempo_Ref (Groove Shift)", DR_INPUT, DT_FSAMPLE, "120.00", nullptr, 0, SEBind<&Module::m_tempo>},
        // The first shift's label says what every shift holds; the others are numbered on from 2.
        {"1: Groove Shift (Beats) +ve only", DR_INPUT, DT_FSAMPLE, "0.0", "1,0,1,0", 0, SEBind<&Module::m_shift>},
        {"%0.0f: Groove Shift", DR_INPUT, DT_FSAMPLE, "0.0", "1,0,1,0", 0, SEBind<&Module::m_shift>, kShiftCount - 1,
         SERunLabel::Numbered, 1},
        {"Play/Transport Reset", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_transportReset>},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr const char* kAboutText =
    "Tallyrun16 Pulse Counter with Groove\n"
    "Ver:2.92\n"
    "\n"
    "Counts Pulses/Osc Cycles, Output directly controls Switch/Choice modules etc";

constexpr SEModuleFacts kFacts = {"QV_Tallyrun16", "Tallyrun16_QV2008", kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
