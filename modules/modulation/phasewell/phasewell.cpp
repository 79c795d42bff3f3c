// QV_Phasewell: an all-pass delay. The delayed signal goes back into the line
// through a one-pole damping filter and a feedback gain; the output is the
// delayed signal minus the gain times what was written into the line.
#include <algorithm>
#include <new>

#include "allpass_math.h"
#include "phasewell_pins.h"
#include "se_plugin.h"
#include "se_sleep_countdown.h"

namespace {

using namespace phasewell;

enum TimeMode : int16_t { kSeconds = 0, kMilliseconds = 1, kSamples = 2 };
constexpr int16_t kStaticTime = 0;  // "Mode"; any other value is Modulated Time

// "Max Delay(s)" index i gives 2^(19 - i) entries before the sample-rate doubling.
constexpr int32_t kLargestLineIndex = 0;
constexpr int32_t kSmallestLineIndex = 11;
constexpr int32_t kLargestLineLog2 = 19;

// Stale entries a process call clears per sample it processes after a poly
// reset: the largest line (4 Mi entries) is silent again within half a
// million samples, at a few cycles per sample.
constexpr uint32_t kClearedPerSample = 8;

// How a variant gets its delay.
enum class DelayRead {
    WholeOncePerCall,   // Static Time: the call's first "Delay Time" sample, whole samples
    InterpolatedEach,   // Modulated Time, delay streams: every sample, interpolated
    InterpolatedHeld,   // Modulated Time, delay static: the stored delay, interpolated
};

// How a variant gets its feedback gain and damping.
enum class FeedbackRead {
    StreamsEach,        // every sample from the two streams
    StreamsOncePerCall, // the call's first samples of the two streams
    Stored,             // the values taken at the last pin events
    None,               // no feedback, no damping
};

// Module-wide: one set per loaded library, written by every instance's start.
float s_sampleRate = DEFAULT_SAMPLE_RATE;
float s_secondsFactor = DEFAULT_SAMPLE_RATE * 10.0f;
float s_millisecondsFactor = DEFAULT_SAMPLE_RATE * 0.01f;

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}

    ~Module() override { FreeLine(); }

    void OnPinStatus(SEPin* pin) override {
        const bool streams = pin->Status() == PS_STREAMING;
        switch (pin->Index()) {
        case SlotOf(kDelayTime):
            m_delayStreams = streams ? 1 : 0;
            if (!streams) m_staticDelay = pin->CurrentSample();
            break;
        case SlotOf(kFeedback):
            m_feedbackStreams = streams ? 1 : 0;
            m_staticFeedback = streams ? 1.0f : pin->CurrentSample();
            break;
        case SlotOf(kDamping):
            m_dampingStreams = streams ? 1 : 0;
            if (!streams) m_staticDamping = pin->CurrentSample();
            break;
        case SlotOf(kTimeMode):
            UpdateTimeFactor();
            break;
        case SlotOf(kActive):
            if (IsActive()) SwitchOn();
            else SwitchOff();
            break;
        case SlotOf(kMaxDelay):
            if (IsActive() && (m_line == nullptr || m_allocatedIndex != LineIndex())) RebuildLine();
            break;
        case SlotOf(kGate):
            PolyReset(pin->CurrentSample());
            return;  // a gate never changes the variant
        default:
            break;
        }
        if (IsActive()) SelectVariant();
    }

    void OnStart() override {
        SEModule_base::OnStart();
        m_startBlockSize = CurrentBlockSize();
        m_outPin = PinAt(SlotOf(kDelayOut));
        FreeLine();
        s_sampleRate = CurrentSampleRate();
        s_millisecondsFactor = s_sampleRate * 0.01f;
        s_secondsFactor = s_sampleRate * 10.0f;
        m_timeFactor = 0.0f;
        m_maxDelayIndex = 2;
        m_delayStreams = m_feedbackStreams = m_dampingStreams = 0;
        m_dampState = 0.0f;
        m_monoMode = 0;
        m_resetArmed = 0;
        m_sleepCountdown.SetRestartValue(m_startBlockSize);
        m_sleepCountdown.Restart();
    }

    void OnWake() override {
        SEModule_base::OnWake();
        if (m_monoMode != 0) m_resetArmed = -1;
    }

    // ---- process functions [audio thread] ----
    void ProcessStaticStreams(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::WholeOncePerCall, FeedbackRead::StreamsEach>(offset, count);
    }
    void ProcessStaticFixed(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::WholeOncePerCall, FeedbackRead::StreamsOncePerCall>(offset, count);
    }
    void ProcessStaticPlain(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::WholeOncePerCall, FeedbackRead::None>(offset, count);
    }
    void ProcessModulatedStreams(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::InterpolatedEach, FeedbackRead::StreamsEach>(offset, count);
    }
    void ProcessModulatedFixed(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::InterpolatedEach, FeedbackRead::Stored>(offset, count);
    }
    void ProcessModulatedPlain(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::InterpolatedEach, FeedbackRead::None>(offset, count);
    }
    void ProcessHeldFixed(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::InterpolatedHeld, FeedbackRead::Stored>(offset, count);
    }
    void ProcessHeldPlain(int32_t offset, int32_t count) {
        ProcessWith<DelayRead::InterpolatedHeld, FeedbackRead::None>(offset, count);
    }

    // Silence; also what runs whenever there is no line.
    void ProcessInactive(int32_t offset, int32_t count) {
        std::fill(m_delayOut + offset, m_delayOut + offset + count, 0.0f);
        // Held at 0: a host that keeps calling is asked again at every call, and it never wraps.
        if (m_sleepCountdown.Tick(count)) SleepProcess();
    }

private:
    // After a poly reset the line still holds old samples that must read as
    // silence: the stale entries. Each call clears a share of them before it
    // runs, and while some are left its loop reads them as 0.0.
    template <DelayRead R, FeedbackRead F>
    void ProcessWith(int32_t offset, int32_t count) {
        if (m_staleCount > 0) ClearStale(static_cast<uint32_t>(count) * kClearedPerSample);
        if (m_staleCount > 0) RunLoop<R, F, true>(offset, count);
        else RunLoop<R, F, false>(offset, count);
    }

    template <DelayRead R, FeedbackRead F, bool HasStale>
    void RunLoop(int32_t offset, int32_t count) {
        const float* in = m_audioIn + offset;
        const float* delay = m_delayTimeIn + offset;
        const float* feedback = m_feedbackIn + offset;
        const float* damping = m_dampingIn + offset;
        float* out = m_delayOut + offset;
        float* const line = m_line;
        const uint32_t mask = static_cast<uint32_t>(m_lineMask);
        const float timeFactor = m_timeFactor;

        allpass::DelaySplit split{0, 0.0f};
        if constexpr (R == DelayRead::WholeOncePerCall) split.whole = allpass::SplitDelay(delay[0] * timeFactor).whole;
        if constexpr (R == DelayRead::InterpolatedHeld) split = allpass::SplitDelay(m_staticDelay * timeFactor);

        float g = 0.0f;
        float d = 0.0f;
        if constexpr (F == FeedbackRead::StreamsOncePerCall) {
            g = feedback[0];
            d = damping[0];
        }
        if constexpr (F == FeedbackRead::Stored) {
            g = m_staticFeedback;
            d = m_staticDamping;
        }

        // The stale entries are the staleCount positions from staleStart
        // upwards; the write position is always the highest of them, so each
        // write takes one off the count.
        uint32_t staleCount = static_cast<uint32_t>(m_staleCount);
        const uint32_t staleStart = m_staleStart;
        const auto at = [line, mask, &staleCount, staleStart](uint32_t position) {
            position &= mask;
            if constexpr (HasStale) return ((position - staleStart) & mask) < staleCount ? 0.0f : line[position];
            else return line[position];
        };

        float z = m_dampState;
        uint32_t w = static_cast<uint32_t>(m_writeIndex);
        for (int32_t n = 0; n < count; ++n) {
            w &= mask;
            const float x = in[n];
            line[w] = x;
            if constexpr (HasStale) staleCount -= staleCount != 0 ? 1u : 0u;

            if constexpr (R == DelayRead::InterpolatedEach) split = allpass::SplitDelay(delay[n] * timeFactor);
            float v;
            if constexpr (R == DelayRead::WholeOncePerCall) {
                v = at(w + split.whole);
            } else {
                // w runs downwards: w + D was written D samples ago, w + D + 1 one sample earlier.
                const float a = at(w + split.whole);
                const float b = at(w + split.whole + 1u);
                v = a + split.fraction * (b - a);
            }

            if constexpr (F == FeedbackRead::None) {
                out[n] = v;
            } else {
                if constexpr (F == FeedbackRead::StreamsEach) {
                    g = feedback[n];
                    d = damping[n];
                }
                z = allpass::Damp(v, z, d);
                const float written = allpass::GuardSmall(z * g) + x;
                line[w] = written;
                out[n] = v - written * g;
            }
            --w;
        }
        m_writeIndex = static_cast<int32_t>(w);
        m_dampState = F == FeedbackRead::None ? 0.0f : z;
        if constexpr (HasStale) m_staleCount = static_cast<int32_t>(staleCount);
    }

    // Zeroes up to budget stale entries, the lowest first, so that the count
    // reaches 0 long before the writes alone would have replaced them all.
    void ClearStale(uint32_t budget) {
        uint32_t left = std::min(static_cast<uint32_t>(m_staleCount), budget);
        m_staleCount -= static_cast<int32_t>(left);
        const uint32_t size = static_cast<uint32_t>(m_lineSize);
        while (left > 0) {
            const uint32_t run = std::min(left, size - m_staleStart);
            std::fill(m_line + m_staleStart, m_line + m_staleStart + run, 0.0f);
            m_staleStart = (m_staleStart + run) & static_cast<uint32_t>(m_lineMask);
            left -= run;
        }
    }

    bool IsActive() const { return m_active != 0; }

    // "Max Delay(s)" limited to its list.
    int16_t LineIndex() const {
        return static_cast<int16_t>(ClampInt(m_maxDelayIndex, kLargestLineIndex, kSmallestLineIndex));
    }

    void UpdateTimeFactor() {
        switch (m_timeMode) {
        case kSeconds: m_timeFactor = s_secondsFactor; break;
        case kMilliseconds: m_timeFactor = s_millisecondsFactor; break;
        case kSamples: m_timeFactor = 10.0f; break;
        default: break;  // outside the list: unchanged
        }
    }

    // A new, silent line for the current "Max Delay(s)"; none when memory runs out.
    void AllocateLine() {
        FreeLine();
        m_allocatedIndex = LineIndex();
        int32_t size = int32_t{1} << (kLargestLineLog2 - m_allocatedIndex);
        if (s_sampleRate > 48000.0f) size *= 2;
        if (s_sampleRate > 96000.0f) size *= 2;
        if (s_sampleRate > 192000.0f) size *= 2;
        m_line = new (std::nothrow) float[static_cast<size_t>(size)]();
        if (m_line == nullptr) {
            m_allocatedIndex = -1;  // retried at the next switch-on or "Max Delay(s)" event
            return;
        }
        m_lineSize = size;
        m_lineMask = size - 1;
        m_writeIndex = 0;
        m_staleCount = 0;
    }

    void FreeLine() {
        delete[] m_line;
        m_line = nullptr;
        m_staleCount = 0;
    }

    void SwitchOn() {
        if (m_line == nullptr) AllocateLine();
        if (m_line != nullptr) m_outPin->SendStatus(SampleClock(), PS_STREAMING);
        else GoSilent();
    }

    void SwitchOff() {
        FreeLine();
        GoSilent();
    }

    void RebuildLine() {
        const bool hadLine = m_line != nullptr;
        AllocateLine();
        if (m_line == nullptr) GoSilent();
        else if (!hadLine) m_outPin->SendStatus(SampleClock(), PS_STREAMING);
    }

    void GoSilent() {
        ChooseProcessFunction(&Module::ProcessInactive);
        m_outPin->SendStatus(SampleClock(), PS_ONE_CHANGE);
        m_sleepCountdown.Restart();
    }

    // Only called while "Active" is ON. No delay variant ever runs without a line.
    void SelectVariant() {
        if (m_line == nullptr) {
            ChooseProcessFunction(&Module::ProcessInactive);
            return;
        }
        const float streamsWithFeedback = static_cast<float>(m_dampingStreams + m_feedbackStreams) * m_staticFeedback;
        const bool hasFeedback = m_staticFeedback != 0.0f;
        if (m_mode == kStaticTime) {
            if (streamsWithFeedback != 0.0f) ChooseProcessFunction(&Module::ProcessStaticStreams);
            else if (hasFeedback) ChooseProcessFunction(&Module::ProcessStaticFixed);
            else ChooseProcessFunction(&Module::ProcessStaticPlain);
        } else if (streamsWithFeedback != 0.0f) {
            ChooseProcessFunction(&Module::ProcessModulatedStreams);
        } else if (m_delayStreams != 0) {
            if (hasFeedback) ChooseProcessFunction(&Module::ProcessModulatedFixed);
            else ChooseProcessFunction(&Module::ProcessModulatedPlain);
        } else {
            if (hasFeedback) ChooseProcessFunction(&Module::ProcessHeldFixed);
            else ChooseProcessFunction(&Module::ProcessHeldPlain);
        }
    }

    // A rising note clears the line; in mono mode only the first one after a wake.
    void PolyReset(float gate) {
        if (m_monoMode != 0 && m_resetArmed == 0) return;
        if (gate <= 0.0f) return;
        m_resetArmed = 0;
        if (IsActive() && m_line != nullptr) {
            // Every entry is stale; the next write position is the highest.
            m_staleStart = (static_cast<uint32_t>(m_writeIndex) + 1u) & static_cast<uint32_t>(m_lineMask);
            m_staleCount = m_lineSize;
            m_dampState = 0.0f;
        }
    }

    float* m_audioIn = nullptr;
    float* m_gateIn = nullptr;
    float* m_delayOut = nullptr;
    float* m_delayTimeIn = nullptr;
    float* m_feedbackIn = nullptr;
    float* m_dampingIn = nullptr;
    float m_dampState = 0.0f;
    float m_staticFeedback = 0.0f;  // 1.0 while "Fbk +/-10" streams
    float m_staticDamping = 0.0f;
    float m_staticDelay = 0.0f;
    float m_timeFactor = 0.0f;      // samples per raw delay unit
    float* m_line = nullptr;
    int32_t m_writeIndex = 0;       // moves down; wrapped with the mask before use
    int32_t m_lineSize = 0;
    int32_t m_lineMask = 0;
    int32_t m_staleCount = 0;       // entries from m_staleStart up that still hold samples from before a reset
    uint32_t m_staleStart = 0;
    int32_t m_startBlockSize = 0;
    SESleepCountdown m_sleepCountdown;  // zeros still to output before the inactive module sleeps; restarts from m_startBlockSize
    int32_t m_resetArmed = 0;
    int32_t m_dampingStreams = 0;
    int32_t m_feedbackStreams = 0;
    int32_t m_delayStreams = 0;
    SEPin* m_outPin = nullptr;
    int16_t m_mode = 0;
    int16_t m_maxDelayIndex = 2;
    int16_t m_active = 0;
    int16_t m_allocatedIndex = -1;
    int16_t m_timeMode = 0;
    int16_t m_monoMode = 0;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Audio_In", DR_INPUT, DT_FSAMPLE, "0", nullptr, IO_HOST_FLAG_200, SEBind<&Module::m_audioIn>},
        {"Delay Time", DR_INPUT, DT_FSAMPLE, "1.000", "2.73,0,2.73,0", 0, SEBind<&Module::m_delayTimeIn>},
        {"Fbk +/-10", DR_INPUT, DT_FSAMPLE, "0.000", "10,-10,10,-10", 0, SEBind<&Module::m_feedbackIn>},
        {"Damping 0-10", DR_INPUT, DT_FSAMPLE, "0.0", "10,0,10,0", 0, SEBind<&Module::m_dampingIn>},
        {"Dly_Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_delayOut>},
        {"Mode", DR_INPUT, DT_CHOICE, "1", "Static Time,Modulated Time", 0, SEBind<&Module::m_mode>},
        {"Time Mode", DR_INPUT, DT_CHOICE, "0", "Time(s),Time(ms),Samples", 0, SEBind<&Module::m_timeMode>},
        {"Active", DR_INPUT, DT_CHOICE, "1", "OFF,ON", 0, SEBind<&Module::m_active>},
        {"Max Delay(s)", DR_SETTING, DT_CHOICE, "2",
         "10.920=0,5.460,2.730,1.360,0.680,0.340,0.170,0.085 (4096sm),0.040 (2048sm),"
         "0.020 (1024sm),0.010 (512sm),0.005 (256sm)",
         0, SEBind<&Module::m_maxDelayIndex>},
        {"Midi_to_CV:Mono Mode(Poly Reset)", DR_INPUT, DT_CHOICE, "0", "On=1,Off=0", 0, SEBind<&Module::m_monoMode>},
        {"Midi_to_CV:Gate(Poly Reset)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_gateIn>},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr const char* kAboutText =
    "Phasewell\n"
    "Ver:2.90\n"
    "\n"
    "Features:\n"
    "Delay time in (s), (ms) or Samples\n"
    "MODE:\n"
    "   Modulated Time Mode: Interpolated Output\n"
    "   Static Time Mode: Sample Accurate Output\n"
    "Fbk: Controls the Allpass effect (phase shift)\n"
    "ON/OFF activity switch\n"
    "Variable Max Delay Time  (Samples Presumes 44.1Khz system)\n"
    "Supports Sample Rates to 384Khz\n"
    "Adaptive Processing\n"
    "Gate(Poly Reset): Link if used in a Polyphonic chain\n";

constexpr SEModuleFacts kFacts = {"QV_Phasewell", "Phasewell_QV2004", kAboutText, SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
