// QV_Reelgo_KRV2: plays one slot of a sample server's table as a whole, from
// its first sample to its last, to Left and Right: once (End), repeated while
// the gate is held (Repeat) or running freely once started (Osc). It runs the
// playback engine of the one-output player on a window that always spans the
// whole sample, forward loops only.
#include <cfenv>
#include <cmath>

#include "float_to_int.h"
#include "number_list.h"
#include "playback_engine.h"
#include "reelgo_pins.h"
#include "se_plugin.h"
#include "slot_reader.h"

namespace {

using namespace playback;
using namespace reelgo;

// The playing variants by name.
using PlayExactMonoFloat = Variant<RateMode::Exact, FloatSamples, Layout::Both>;
using PlayExactStereoFloat = Variant<RateMode::Exact, FloatSamples, Layout::Stereo>;
using PlayLowMonoFloat = Variant<RateMode::Low, FloatSamples, Layout::Both>;
using PlayLowStereoFloat = Variant<RateMode::Low, FloatSamples, Layout::Stereo>;
using PlayHighMonoFloat = Variant<RateMode::High, FloatSamples, Layout::Both>;
using PlayHighStereoFloat = Variant<RateMode::High, FloatSamples, Layout::Stereo>;
using PlayExactMono16 = Variant<RateMode::Exact, Int16Samples, Layout::Both>;
using PlayExactStereo16 = Variant<RateMode::Exact, Int16Samples, Layout::Stereo>;
using PlayLowMono16 = Variant<RateMode::Low, Int16Samples, Layout::Both>;
using PlayLowStereo16 = Variant<RateMode::Low, Int16Samples, Layout::Stereo>;
using PlayHighMono16 = Variant<RateMode::High, Int16Samples, Layout::Both>;
using PlayHighStereo16 = Variant<RateMode::High, Int16Samples, Layout::Stereo>;

class Module : public PlaybackEngine<Module> {
    friend class PlaybackEngine<Module>;

public:
    static constexpr bool kCountsWraps = false;
    static constexpr bool kPlacesAfterEnd = true;
    static constexpr bool kOscStartsAsPlaying = true;
    static constexpr bool kHighTestsBothBounds = true;
    static constexpr Layout kSilenceLayout = Layout::Both;
    // The exact-copy window, wider above 1 than the one-output player's.
    static constexpr double kExactLow = 0.9999998;
    static constexpr double kExactHigh = 1.0000004;

    Module(SEHostCallback callback, int32_t hostReserved)
        : PlaybackEngine<Module>(callback, hostReserved), m_reader(0u) {}

    void OnStart() override {
        SEModule_base::OnStart();
        m_openRounding = std::fegetround();
        m_leftPin = PinAt(SlotOf(kLeft));
        m_rightPin = PinAt(SlotOf(kRight));
        m_indicatorPin = PinAt(SlotOf(kIndicator));
        m_sleep.SetRestartValue(CurrentBlockSize());
        m_sampleNumber = 0;
    }

    void OnWake() override { m_clock = SampleClock(); }

    void OnPinStatus(SEPin* pin) override;

private:
    // ---- engine hooks ----
    const float* RateBuffer() const { return m_rateIn; }
    const float* GateBuffer() const { return m_gateIn; }
    RunOutputs Outputs(int32_t offset) { return {m_left + offset, m_right + offset}; }
    void OnOutputStatus(uint32_t at, int32_t status) {
        if (m_leftPin != nullptr) m_leftPin->SendStatus(at, status);
        if (m_rightPin != nullptr) m_rightPin->SendStatus(at, status);
    }
    bool SlotLive() const { return m_reader.KeptSerial() != -1 && m_reader.LiveSerial() == m_reader.KeptSerial(); }
    // Forward for any rate that is not below zero, -0.0 included.
    bool MovesForward() const { return !(m_signedRate < 0.0); }
    // A rate read afresh takes the root pitch from its buffer too, and is
    // this call's step only.
    uint64_t LowStepForCall(int32_t offset) {
        if (m_rateReads == 0) return m_step;
        m_signedRate = SanitisedRate(RateProduct(m_rateIn[offset] * 10.0L, m_rootIn[offset] * 10.0L, m_rateFactor));
        if (m_rateReads == 1) m_rateReads = 0;
        return StepOf(std::fabs(m_signedRate));
    }
    void StartNote(int32_t) {
        m_upper = m_activePlayMode == kPlayEnd ? Last() : m_wrapEnd;
        m_position = MovesForward() ? 0 : Last();
        m_fraction = 0;
    }
    void ReleaseBound(int32_t) { m_upper = Last(); }
    void RefreshIndicatorIfDue();

    // ---- pin handling ----
    void SelectSlot();
    void ProcessUpdate(bool rateChanged, bool gateRose);
    void MakeInactive();
    void TakePlayMode() {
        if (m_activePlayMode == kPlayEnd) {
            m_activeLoopFraction = 0;
            m_wrapEnd = m_frames;
        } else {
            m_activeLoopFraction = m_loopFraction;
            m_wrapEnd = m_loopFraction != 0 ? Last() : m_frames;
        }
    }
    int32_t Last() const { return m_frames - 1; }

    // ---- pins ----
    float* m_linkIn = nullptr;
    float* m_rateIn = nullptr;
    float* m_gateIn = nullptr;
    int16_t m_sampleNumber = 0;
    int16_t m_playbackMode = kPlayEnd;
    float* m_left = nullptr;
    float* m_right = nullptr;
    float* m_rootIn = nullptr;
    int16_t m_accuracy = 1;
    int16_t m_waveQuality = 1;
    int16_t m_active = 0;
    int16_t m_positionMode = 0;
    float* m_indicatorOut = nullptr;

    SEPin* m_leftPin = nullptr;
    SEPin* m_rightPin = nullptr;
    SEPin* m_indicatorPin = nullptr;

    // ---- the slot and pin state ----
    sample::SlotReader m_reader;  // kept link bits start at 0
    int32_t m_frames = 0;
    int32_t m_is16 = 0;
    uint32_t m_loopFraction = 0;
    int32_t m_channel2Offset = 0;
    int32_t m_wrapEnd = 0;
    bool m_gateStreams = false;
    bool m_rateStreams = false;
    uint32_t m_gateRiseClock = kNoGateRiseYet;
    uint32_t m_indicatorNext = 0;
    uint32_t m_indicatorPeriod = 0;

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0, SEBind<&Module::m_linkIn>},
        {"Playback Rate (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0, SEBind<&Module::m_rateIn>},
        {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0, SEBind<&Module::m_gateIn>},
        {"Sample #", DR_INPUT, DT_CHOICE, "0", sample::SampleNumberList(), 0, SEBind<&Module::m_sampleNumber>},
        {"Playback Mode", DR_INPUT, DT_CHOICE, "3", "End=3,Repeat=4,Osc=5", 0, SEBind<&Module::m_playbackMode>},
        {"Left", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_left>},
        {"Right", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_right>},
        {"Root Pitch Adjust (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0, SEBind<&Module::m_rootIn>},
        {"Playback Mod Accuracy", DR_INPUT, DT_CHOICE, "1", "Low,High", 0, SEBind<&Module::m_accuracy>},
        {"Wave Quality", DR_INPUT, DT_CHOICE, "1", "Normal=1", 0, SEBind<&Module::m_waveQuality>},
        {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0, SEBind<&Module::m_active>},
        {"Sample Position Mode", DR_INPUT, DT_CHOICE, "0",
         "OFF,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0,
         SEBind<&Module::m_positionMode>},
        {"Sample Position % (*Indicator)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_indicatorOut>},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

void Module::OnPinStatus(SEPin* pin) {
    m_clock = SampleClock();
    const bool streaming = pin->Status() == PS_STREAMING;
    switch (pin->Index()) {
    case SlotOf(kLink):
        if (m_reader.TakeLink(sample::CurrentLinkBits(*pin))) SelectSlot();
        return;
    case SlotOf(kSampleNumber):
        if (m_reader.IndexChanged(m_sampleNumber)) SelectSlot();
        return;
    case SlotOf(kRate):
        m_rateReads = streaming ? 2 : 1;
        m_rateStreams = streaming;
        if (!streaming) m_rate10 = FiniteOrZero(pin->CurrentSample() * 10.0f);
        ProcessUpdate(true, false);
        return;
    case SlotOf(kRoot):
        m_root10 = FiniteOrZero(pin->CurrentSample() * 10.0f);
        ProcessUpdate(true, false);
        return;
    case SlotOf(kGate):
        m_gateLevel = pin->CurrentSample();
        if (streaming) {
            m_gateStreams = true;
            ProcessUpdate(false, false);
            return;
        }
        m_gateStreams = false;
        m_gateLast = m_gateLevel;
        if (m_gateLevel > 0.0f) {
            m_gateRiseClock = m_clock;
            ProcessUpdate(false, true);
        } else {
            m_sleepAllowed = true;
        }
        return;
    case SlotOf(kPlaybackMode):
        m_activePlayMode = m_playbackMode;
        TakePlayMode();
        ProcessUpdate(false, false);
        return;
    case SlotOf(kActive):
        if (m_active == 0) MakeInactive();
        else ProcessUpdate(false, false);
        return;
    case SlotOf(kPositionMode):
        if (m_positionMode <= 0) {
            FillIndicator(m_indicatorOut, 0.0f);
            if (m_indicatorPin != nullptr) m_indicatorPin->SendStatus(m_clock, PS_ONE_CHANGE);
        } else {
            m_indicatorNext = m_clock;
            m_indicatorPeriod = static_cast<uint32_t>(SaturatingTruncate(CurrentSampleRate() / m_positionMode));
        }
        return;
    // Left, Right, Playback Mod Accuracy, Wave Quality and the indicator
    // choose the variant again.
    default:
        ProcessUpdate(false, false);
        return;
    }
}

void Module::SelectSlot() {
    const sample::SlotState state = m_reader.Read(m_sampleNumber);
    if (state == sample::SlotState::NoTable) {
        ProcessUpdate(false, false);
        return;
    }
    if (state == sample::SlotState::OutOfRange) {
        MakeInactive();
        return;
    }
    m_gateState = Idle;
    m_frames = 0;
    m_view = SampleView{};
    if (state == sample::SlotState::Loaded) {
        const sample::SampleSlot& slot = *m_reader.Record();
        m_frames = slot.frames > 0 ? slot.frames : 0;
        m_is16 = static_cast<int32_t>(sample::Int16Data(slot.mode_bits));
        m_loopFraction = slot.loop_fraction;
        m_channel2Offset = slot.channel2_offset;
        m_rateFactor = FiniteOrZero(slot.rate_factor);
        m_view.data = sample::AddressToPointer<void>(slot.data);
        m_view.frames = m_frames;
        m_view.channel2 = m_channel2Offset;
    }
    TakePlayMode();
    ProcessUpdate(true, false);
}

void Module::MakeInactive() {
    m_gateState = Idle;
    OnOutputStatus(m_clock, PS_ONE_CHANGE);
    ChooseProcessFunction(&Module::PlaySilence);
}

void Module::ProcessUpdate(bool rateChanged, bool gateRose) {
    if (rateChanged) SetRate(RateProduct(m_rate10, m_root10, m_rateFactor));
    // The magnitude of the rate in force, which a Low call may have read afresh.
    DecideExactRatio(std::fabs(m_signedRate), rateChanged, gateRose, m_gateRiseClock);
    m_sleepAllowed = !m_gateStreams;
    m_sleep.Restart();
    if (m_reader.KeptSerial() == -1 || m_frames <= 0) {
        ChooseProcessFunction(&Module::PlaySilence);
        return;
    }
    if (m_active == 0) return;

    const bool stereo = m_channel2Offset != 0;
    const RateMode mode = ChosenRateMode(m_rateStreams, m_accuracy);
    Process chosen;
    if (m_is16) {
        chosen = stereo ? VariantFor<PlayExactStereo16, PlayLowStereo16, PlayHighStereo16>(mode)
                        : VariantFor<PlayExactMono16, PlayLowMono16, PlayHighMono16>(mode);
    } else {
        chosen = stereo ? VariantFor<PlayExactStereoFloat, PlayLowStereoFloat, PlayHighStereoFloat>(mode)
                        : VariantFor<PlayExactMonoFloat, PlayLowMonoFloat, PlayHighMonoFloat>(mode);
    }
    InstallPlaying(chosen, m_gateStreams);
}

void Module::RefreshIndicatorIfDue() {
    if (m_positionMode <= 0 || m_clock < m_indicatorNext) return;
    m_indicatorNext += m_indicatorPeriod;
    float v = 0.0f;
    if (m_upper != 0)
        v = static_cast<float>(static_cast<double>(static_cast<uint32_t>(m_position)) /
                               static_cast<double>(static_cast<uint32_t>(m_upper)) * 10.0);
    if (!(v >= 0.0f && v <= 10.0f)) v = 0.0f;
    FillIndicator(m_indicatorOut, v);
    if (m_indicatorPin != nullptr) m_indicatorPin->SendStatus(m_clock, PS_ONE_CHANGE);
}

constexpr SEModuleFacts kFacts = {"QV_Reelgo_KRV2", "Reelgo_KRV2_QV2008", "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90",
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
