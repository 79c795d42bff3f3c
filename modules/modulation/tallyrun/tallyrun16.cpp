// QV_Tallyrun16: counts rising edges of a pulse or oscillator input and steps
// a choice output through a range in one of seven modes. Each step is
// reported as a status change timed after its edge by a delay, a random
// humanise amount and a groove shift, so nothing runs between edges.
#include <cmath>
#include <cstring>
#include <limits>

#include "float_to_int.h"
#include "se_plugin.h"
#include "tally_range.h"
#include "word_pair_random.h"

namespace {

enum PinIndex : int32_t {
    kPulseIn = 0,
    kStart = 1,
    kEnd = 2,
    kStep = 3,
    kMode = 4,
    kResetTo = 5,
    kIndexOut = 6,
    kActive = 7,
    kRandomSeed = 8,
    kHumanise = 9,
    kDelay = 10,
    kGrooveMode = 11,
    kGrooveWrap = 12,
    kGrooveDepth = 13,
    kTempo = 14,
    kFirstShift = 15,
    kShiftCount = 16,
    kTransportReset = kFirstShift + kShiftCount,  // 31
};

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

constexpr const char* kShiftLabels[kShiftCount] = {
    "1: Groove Shift (Beats) +ve only", "2: Groove Shift", "3: Groove Shift", "4: Groove Shift",
    "5: Groove Shift", "6: Groove Shift", "7: Groove Shift", "8: Groove Shift",
    "9: Groove Shift", "10: Groove Shift", "11: Groove Shift", "12: Groove Shift",
    "13: Groove Shift", "14: Groove Shift", "15: Groove Shift", "16: Groove Shift",
};

// Report clocks stay within half the clock's range ahead, so that they are
// never taken for past ones.
constexpr int64_t kLatestReport = std::numeric_limits<int32_t>::max();

bool IsHigh(float sample) {
    int32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return bits > 0;  // sign clear and not zero: -0.0 is low
}

// The first rising edge at or after sample i, or frames when none: past the
// high run the previous sample was in, the first high sample. Two tight
// scans; the edge itself is handled by the caller.
int32_t NextRisingEdge(const float* pulse, int32_t i, int32_t frames, bool previousHigh) {
    if (previousHigh)
        while (i < frames && IsHigh(pulse[i])) ++i;
    while (i < frames && !IsHigh(pulse[i])) ++i;
    return i;
}

void Describe(SEPinProperties* p, void* variable, int32_t datatype, const char* label,
              const char* initialText = nullptr, const char* extraText = nullptr, int32_t direction = DR_INPUT) {
    p->variable = variable;
    p->direction = direction;
    p->datatype = datatype;
    p->label = label;
    p->initialText = initialText;
    p->extraText = extraText;
}

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}
    ~Module() override = default;

    void OnPinStatus(SEPin* pin) override {
        switch (pin->Index()) {
        case kPulseIn:
            m_pulseStreaming = pin->Status() == PS_STREAMING;
            break;
        case kStart:
        case kEnd:
            SetRange();
            break;
        case kStep:
            m_range.SetStep(StepValue());
            break;
        case kMode:
            if (ModeValue() == m_previousMode) return;
            SelectMode();
            break;
        case kResetTo:
            ApplyResetTo();
            break;
        case kActive:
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
        case kRandomSeed: {
            const float seed = pin->CurrentSample();
            m_indexRandom = IndexWordsForSeed(seed);
            m_humaniseRandom = HumaniseWordsForSeed(seed);
            break;
        }
        case kGrooveMode:
        case kGrooveWrap:
            m_grooveMask = GrooveModeValue() == kGrooveSequence ? 15 : GrooveWrapValue() - 1;
            return;
        case kTransportReset:
            if (pin->Status() == PS_STREAMING || !(pin->CurrentSample() > 0.0f)) return;
            SelectMode();
            break;
        case kGrooveDepth:
        case kTempo:
            return;
        default:
            if (pin->Index() >= kFirstShift && pin->Index() < kFirstShift + kShiftCount) return;
            break;  // the output, "Humanise (ms)", "Delay (ms)"
        }
        RestartSleepCountdown();
    }

    void OnStart() override {
        SEModule_base::OnStart();
        m_countdownRestart = CurrentBlockSize() + 1;
        m_msUnit = static_cast<double>(CurrentSampleRate()) * 0.01;
        m_minuteUnit = static_cast<double>(CurrentSampleRate()) * 6.0;
        ChooseProcessFunction(&Module::ProcessForward);
        m_reportPin = PinAt(kIndexOut);
        m_humaniseRandom = kStartupHumaniseWords;
        m_indexRandom = kStartupIndexWords;
        m_grooveCounter = 0;
        m_previousPulse = -1.0f;
        m_previousMode = -1;
        m_index = -1;
    }

    bool DescribePin(int32_t index, SEPinProperties* p) override {
        if (index >= kFirstShift && index < kFirstShift + kShiftCount) {
            Describe(p, &m_shift[index - kFirstShift], DT_FSAMPLE, kShiftLabels[index - kFirstShift], "0.0", "1,0,1,0");
            return true;
        }
        switch (index) {
        case kPulseIn: Describe(p, &m_pulseIn, DT_FSAMPLE, "Pulse/Osc In"); return true;
        case kStart: Describe(p, &m_start, DT_CHOICE, "Start", "1", kCountList); return true;
        case kEnd: Describe(p, &m_end, DT_CHOICE, "End", "8", kCountList); return true;
        case kStep: Describe(p, &m_step, DT_CHOICE, "Step", "1", kStepList); return true;
        case kMode:
            Describe(p, &m_mode, DT_CHOICE, "Mode", "0", "Forward,Back,Fwd+Back,Back+Fwd,Random,Fwd+Back2,Back+Fwd2");
            return true;
        case kResetTo: Describe(p, &m_resetTo, DT_CHOICE, "Reset (to)", "0", kResetList); return true;
        case kIndexOut: Describe(p, &m_index, DT_CHOICE, "Index:Count", nullptr, nullptr, DR_OUT); return true;
        case kActive: Describe(p, &m_active, DT_CHOICE, "Active", "0", "OFF,ON"); return true;
        case kRandomSeed: Describe(p, &m_randomSeed, DT_FSAMPLE, "Random Seed (ratio)", "1.0"); return true;
        case kHumanise: Describe(p, &m_humanise, DT_FSAMPLE, "Humanise (ms)", "0.0", "100,0,100,0"); return true;
        case kDelay: Describe(p, &m_delay, DT_FSAMPLE, "Delay (ms)", "0.0", "500,0,500,0"); return true;
        case kGrooveMode: Describe(p, &m_grooveMode, DT_CHOICE, "Groove Mode", "1", "OFF=-1,Sequence,Clock"); return true;
        case kGrooveWrap:
            Describe(p, &m_grooveWrap, DT_CHOICE, "Groove 'Clock Mode' Wrap", "2", "2=2,4=4,8=8,16=16");
            return true;
        case kGrooveDepth: Describe(p, &m_grooveDepth, DT_FSAMPLE, "Groove Depth (%)", "100.00", "200,0,200,0"); return true;
        case kTempo: Describe(p, &m_tempo, DT_FSAMPLE, "Tempo_Ref (Groove Shift)", "120.00"); return true;
        case kTransportReset: Describe(p, &m_transportReset, DT_FSAMPLE, "Play/Transport Reset"); return true;
        default: return false;
        }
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
        for (int32_t i = NextRisingEdge(pulse, 0, frames, IsHigh(m_previousPulse)); i < frames;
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
        m_sleepCountdown = std::max(m_sleepCountdown - frames, 0);
        if (m_sleepCountdown <= 0) SleepProcess();
    }

    void RestartSleepCountdown() {
        m_sleepAllowed = !(m_pulseStreaming && IsActive());
        m_sleepCountdown = m_countdownRestart;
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
    int32_t m_sleepCountdown = 0;
    int32_t m_countdownRestart = DEFAULT_BLOCK_SIZE + 1;
    WordPairRandom m_humaniseRandom = kStartupHumaniseWords;
    WordPairRandom m_indexRandom = kStartupIndexWords;
    double m_msUnit = DEFAULT_SAMPLE_RATE * 0.01;
    double m_minuteUnit = DEFAULT_SAMPLE_RATE * 6.0;
    SEPin* m_reportPin = nullptr;
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
    ~GuiModule() override = default;
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Tallyrun16";
    descriptor->uniqueId = "Tallyrun16_QV2008";
    descriptor->aboutText =
        "Tallyrun16 Pulse Counter with Groove\n"
        "Ver:2.92\n"
        "\n"
        "Counts Pulses/Osc Cycles, Output directly controls Switch/Choice modules etc";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
