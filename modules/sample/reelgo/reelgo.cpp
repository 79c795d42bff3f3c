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
    static constexpr uint32_t kLinkBitsAtOpen = 0u;
    static constexpr bool kCountsWraps = false;
    static constexpr bool kPlacesAfterEnd = true;
    static constexpr bool kOscStartsAsPlaying = true;
    static constexpr bool kHighTestsBothBounds = true;
    static constexpr Layout kSilenceLayout = Layout::Both;
    // The exact-copy window, wider above 1 than the one-output player's.
    static constexpr double kExactLow = 0.9999998;
    static constexpr double kExactHigh = 1.0000004;
    static constexpr bool kIndicatorKeepsPhase = true;
    static constexpr bool kIndicatorAtSleep = false;

    using PlaybackEngine::PlaybackEngine;

    void OnStart() override {
        SEModule_base::OnStart();
        m_openRounding = std::fegetround();
        m_outputPins[0] = PinAt(SlotOf(kLeft));
        m_outputPins[1] = PinAt(SlotOf(kRight));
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
    // Forward for any rate that is not below zero, -0.0 included.
    bool MovesForward() const { return !(m_voice.signedRate < 0.0); }
    // A rate read afresh takes the root pitch from its buffer too, and is
    // this call's step only.
    uint64_t LowStepForCall(int32_t offset) {
        if (m_rateReads == 0) return m_voice.step;
        m_voice.signedRate =
            SanitisedRate(RateProduct(m_rateIn[offset] * 10.0L, m_rootIn[offset] * 10.0L, m_rateFactor));
        if (m_rateReads == 1) m_rateReads = 0;
        return StepOf(std::fabs(m_voice.signedRate));
    }
    // A note spans the whole sample, from the end its rate points away from.
    NoteStart StartNote(int32_t) const {
        const int32_t upper = m_activePlayMode == kPlayEnd ? Last() : m_wrapEnd;
        return {MovesForward() ? 0 : Last(), {m_voice.window.lower, upper}, false};
    }
    // A released note plays on to the last element.
    NoteWindow ReleaseBound(int32_t) const { return {m_voice.window.lower, Last()}; }
    void TakeSlot(const sample::SampleSlot& slot) { m_loopFraction = slot.loop_fraction; }
    void SlotTaken() { TakePlayMode(); }
    // The magnitude of the rate in force, which a Low call may have read afresh.
    double TailRateMagnitude() const { return std::fabs(m_voice.signedRate); }
    Process ChosenVariant(RateMode mode) const;
    // The position in the window's upper bound, 0 to 10.
    float IndicatorValue() const {
        if (m_voice.window.upper == 0) return 0.0f;
        return static_cast<float>(static_cast<double>(static_cast<uint32_t>(m_voice.position)) /
                                  static_cast<double>(static_cast<uint32_t>(m_voice.window.upper)) * 10.0);
    }

    // End plays to the last element; a loop wraps at the end of the data, or
    // at the last element when a loop fraction carries the bound past it.
    void TakePlayMode() {
        if (m_activePlayMode == kPlayEnd) {
            m_activeLoopFraction = 0;
            m_wrapEnd = m_frames;
        } else {
            m_activeLoopFraction = m_loopFraction;
            m_wrapEnd = m_loopFraction != 0 ? Last() : m_frames;
        }
    }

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

    // ---- the slot ----
    uint32_t m_loopFraction = 0;
    int32_t m_wrapEnd = 0;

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
    case SlotOf(kLink): OnLinkPin(*pin); return;
    case SlotOf(kSampleNumber): OnSampleNumberPin(); return;
    case SlotOf(kRate): OnRatePin(*pin, streaming); return;
    case SlotOf(kRoot): OnRootPin(*pin); return;
    case SlotOf(kGate): OnGatePin(*pin, streaming); return;
    case SlotOf(kPlaybackMode):
        m_activePlayMode = m_playbackMode;
        TakePlayMode();
        CommonTail(false, false);
        return;
    case SlotOf(kActive): OnActivePin(); return;
    case SlotOf(kPositionMode): OnPositionModePin(); return;
    // Left, Right, Playback Mod Accuracy, Wave Quality and the indicator
    // choose the variant again.
    default: CommonTail(false, false); return;
    }
}

Module::Process Module::ChosenVariant(RateMode mode) const {
    const bool stereo = m_channel2Offset != 0;
    if (m_is16) {
        return stereo ? VariantFor<PlayExactStereo16, PlayLowStereo16, PlayHighStereo16>(mode)
                      : VariantFor<PlayExactMono16, PlayLowMono16, PlayHighMono16>(mode);
    }
    return stereo ? VariantFor<PlayExactStereoFloat, PlayLowStereoFloat, PlayHighStereoFloat>(mode)
                  : VariantFor<PlayExactMonoFloat, PlayLowMonoFloat, PlayHighMonoFloat>(mode);
}

constexpr SEModuleFacts kFacts = {"QV_Reelgo_KRV2", "Reelgo_KRV2_QV2008", "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90",
                                  SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
