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
#include "se_plugin.h"
#include "slot_reader.h"

namespace {

using namespace playback;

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

enum Pin : int32_t {
    kLink = 0, kRate, kGate, kSampleNumber, kPlaybackMode, kLeft, kRight, kRoot, kAccuracy, kWaveQuality,
    kActive, kPositionMode, kIndicator, kPinCount
};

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
        : PlaybackEngine<Module>(callback, hostReserved), reader(0u) {}

    bool DescribePin(int32_t index, SEPinProperties* p) override;

    void OnStart() override {
        SEModule_base::OnStart();
        open_rounding = std::fegetround();
        left_pin = PinAt(kLeft);
        right_pin = PinAt(kRight);
        indicator_pin = PinAt(kIndicator);
        block_size = CurrentBlockSize();
        sample_number = 0;
    }

    void OnWake() override { clock = SampleClock(); }

    void OnPinStatus(SEPin* pin) override;

private:
    // ---- engine hooks ----
    const float* RateBuffer() const { return rate_in; }
    const float* GateBuffer() const { return gate_in; }
    RunOutputs Outputs(int32_t offset) { return {left + offset, right + offset}; }
    void OnOutputStatus(uint32_t at, int32_t status) {
        if (left_pin != nullptr) left_pin->SendStatus(at, status);
        if (right_pin != nullptr) right_pin->SendStatus(at, status);
    }
    bool SlotLive() const { return reader.KeptSerial() != -1 && reader.LiveSerial() == reader.KeptSerial(); }
    // Forward for any rate that is not below zero, -0.0 included.
    bool MovesForward() const { return !(signed_rate < 0.0); }
    // A rate read afresh takes the root pitch from its buffer too, and is
    // this call's step only.
    uint64_t LowStepForCall(int32_t offset) {
        if (rate_reads == 0) return step;
        signed_rate = SanitisedRate(RateProduct(rate_in[offset] * 10.0L, root_in[offset] * 10.0L, rate_factor));
        if (rate_reads == 1) rate_reads = 0;
        return StepOf(std::fabs(signed_rate));
    }
    void StartNote(int32_t) {
        upper = active_play_mode == kPlayEnd ? Last() : wrap_end;
        position = MovesForward() ? 0 : Last();
        fraction = 0;
    }
    void ReleaseBound(int32_t) { upper = Last(); }
    void RefreshIndicatorIfDue();

    // ---- pin handling ----
    void SelectSlot();
    void ProcessUpdate(bool rateChanged, bool gateRose);
    void MakeInactive();
    void TakePlayMode() {
        if (active_play_mode == kPlayEnd) {
            active_loop_fraction = 0;
            wrap_end = frames;
        } else {
            active_loop_fraction = loop_fraction;
            wrap_end = loop_fraction != 0 ? Last() : frames;
        }
    }
    int32_t Last() const { return frames - 1; }

    // ---- pins ----
    float* link_in = nullptr;
    float* rate_in = nullptr;
    float* gate_in = nullptr;
    int16_t sample_number = 0;
    int16_t playback_mode = kPlayEnd;
    float* left = nullptr;
    float* right = nullptr;
    float* root_in = nullptr;
    int16_t accuracy = 1;
    int16_t wave_quality = 1;
    int16_t active = 0;
    int16_t position_mode = 0;
    float* indicator_out = nullptr;

    SEPin* left_pin = nullptr;
    SEPin* right_pin = nullptr;
    SEPin* indicator_pin = nullptr;

    // ---- the slot and pin state ----
    sample::SlotReader reader;  // kept link bits start at 0
    int32_t frames = 0;
    int32_t is16 = 0;
    uint32_t loop_fraction = 0;
    int32_t channel2_offset = 0;
    int32_t wrap_end = 0;
    bool gate_streaming = false;
    bool rate_streaming = false;
    uint32_t gate_on_clock = 0xFFFFFFFFu;
    uint32_t next_indicator = 0;
    uint32_t indicator_period = 0;
};

bool Module::DescribePin(int32_t index, SEPinProperties* p) {
    auto audio = [p](float** variable, int32_t direction, const char* label, const char* initial) {
        p->variable = variable;
        p->direction = direction;
        p->datatype = DT_FSAMPLE;
        p->label = label;
        p->initialText = initial;
    };
    auto choice = [p](int16_t* variable, const char* label, const char* initial, const char* list) {
        p->variable = variable;
        p->direction = DR_INPUT;
        p->datatype = DT_CHOICE;
        p->label = label;
        p->initialText = initial;
        p->extraText = list;
    };
    switch (index) {
    case kLink: audio(&link_in, DR_INPUT, ">QV_Sample Link", ""); return true;
    case kRate: audio(&rate_in, DR_INPUT, "Playback Rate (ratio)", "1.000"); return true;
    case kGate: audio(&gate_in, DR_INPUT, "Gate/Trigger", "0.000"); return true;
    case kSampleNumber: choice(&sample_number, "Sample #", "0", sample::SampleNumberList()); return true;
    case kPlaybackMode: choice(&playback_mode, "Playback Mode", "3", "End=3,Repeat=4,Osc=5"); return true;
    case kLeft: audio(&left, DR_OUT, "Left", nullptr); return true;
    case kRight: audio(&right, DR_OUT, "Right", nullptr); return true;
    case kRoot: audio(&root_in, DR_INPUT, "Root Pitch Adjust (ratio)", "1.000"); return true;
    case kAccuracy: choice(&accuracy, "Playback Mod Accuracy", "1", "Low,High"); return true;
    case kWaveQuality: choice(&wave_quality, "Wave Quality", "1", "Normal=1"); return true;
    case kActive: choice(&active, "Active", "0", "OFF,ON"); return true;
    case kPositionMode:
        choice(&position_mode, "Sample Position Mode", "0",
               "OFF,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100");
        return true;
    case kIndicator: audio(&indicator_out, DR_OUT, "Sample Position % (*Indicator)", "0"); return true;
    default: return false;
    }
}

void Module::OnPinStatus(SEPin* pin) {
    clock = SampleClock();
    const bool streaming = pin->Status() == PS_STREAMING;
    switch (pin->Index()) {
    case kLink:
        if (reader.TakeLink(sample::CurrentLinkBits(*pin))) SelectSlot();
        return;
    case kSampleNumber:
        if (reader.IndexChanged(sample_number)) SelectSlot();
        return;
    case kRate:
        rate_reads = streaming ? 2 : 1;
        rate_streaming = streaming;
        if (!streaming) rate10 = FiniteOrZero(pin->CurrentSample() * 10.0f);
        ProcessUpdate(true, false);
        return;
    case kRoot:
        root10 = FiniteOrZero(pin->CurrentSample() * 10.0f);
        ProcessUpdate(true, false);
        return;
    case kGate:
        gate_level = pin->CurrentSample();
        if (streaming) {
            gate_streaming = true;
            ProcessUpdate(false, false);
            return;
        }
        gate_streaming = false;
        gate_last = gate_level;
        if (gate_level > 0.0f) {
            gate_on_clock = clock;
            ProcessUpdate(false, true);
        } else {
            sleep_allowed = true;
        }
        return;
    case kPlaybackMode:
        active_play_mode = playback_mode;
        TakePlayMode();
        ProcessUpdate(false, false);
        return;
    case kActive:
        if (active == 0) MakeInactive();
        else ProcessUpdate(false, false);
        return;
    case kPositionMode:
        if (position_mode <= 0) {
            FillIndicator(indicator_out, 0.0f);
            if (indicator_pin != nullptr) indicator_pin->SendStatus(clock, PS_ONE_CHANGE);
        } else {
            next_indicator = clock;
            indicator_period = static_cast<uint32_t>(SaturatingTruncate(CurrentSampleRate() / position_mode));
        }
        return;
    default:  // 5, 6, 8, 9, 12
        ProcessUpdate(false, false);
        return;
    }
}

void Module::SelectSlot() {
    const sample::SlotState state = reader.Read(sample_number);
    if (state == sample::SlotState::NoTable) {
        ProcessUpdate(false, false);
        return;
    }
    if (state == sample::SlotState::OutOfRange) {
        MakeInactive();
        return;
    }
    gate_state = Idle;
    frames = 0;
    view = SampleView{};
    if (state == sample::SlotState::Loaded) {
        const sample::SampleSlot& slot = *reader.Record();
        frames = slot.frames > 0 ? slot.frames : 0;
        is16 = static_cast<int32_t>(sample::Int16Data(slot.mode_bits));
        loop_fraction = slot.loop_fraction;
        channel2_offset = slot.channel2_offset;
        rate_factor = FiniteOrZero(slot.rate_factor);
        view.data = sample::AddressToPointer<void>(slot.data);
        view.frames = frames;
        view.channel2 = channel2_offset;
    }
    TakePlayMode();
    ProcessUpdate(true, false);
}

void Module::MakeInactive() {
    gate_state = Idle;
    OnOutputStatus(clock, PS_ONE_CHANGE);
    ChooseProcessFunction(&Module::PlaySilence);
}

void Module::ProcessUpdate(bool rateChanged, bool gateRose) {
    if (rateChanged) SetRate(RateProduct(rate10, root10, rate_factor));
    // The magnitude of the rate in force, which a Low call may have read afresh.
    DecideExactRatio(std::fabs(signed_rate), rateChanged, gateRose, gate_on_clock);
    sleep_allowed = !gate_streaming;
    silence_countdown = block_size;
    if (reader.KeptSerial() == -1 || frames <= 0) {
        ChooseProcessFunction(&Module::PlaySilence);
        return;
    }
    if (active == 0) return;

    const bool stereo = channel2_offset != 0;
    const RateMode mode = ChosenRateMode(rate_streaming, accuracy);
    Process chosen;
    if (is16) {
        chosen = stereo ? VariantFor<PlayExactStereo16, PlayLowStereo16, PlayHighStereo16>(mode)
                        : VariantFor<PlayExactMono16, PlayLowMono16, PlayHighMono16>(mode);
    } else {
        chosen = stereo ? VariantFor<PlayExactStereoFloat, PlayLowStereoFloat, PlayHighStereoFloat>(mode)
                        : VariantFor<PlayExactMonoFloat, PlayLowMonoFloat, PlayHighMonoFloat>(mode);
    }
    InstallPlaying(chosen, gate_streaming);
}

void Module::RefreshIndicatorIfDue() {
    if (position_mode <= 0 || clock < next_indicator) return;
    next_indicator += indicator_period;
    float v = 0.0f;
    if (upper != 0)
        v = static_cast<float>(static_cast<double>(static_cast<uint32_t>(position)) /
                               static_cast<double>(static_cast<uint32_t>(upper)) * 10.0);
    if (!(v >= 0.0f && v <= 10.0f)) v = 0.0f;
    FillIndicator(indicator_out, v);
    if (indicator_pin != nullptr) indicator_pin->SendStatus(clock, PS_ONE_CHANGE);
}

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Reelgo_KRV2";
    descriptor->uniqueId = "Reelgo_KRV2_QV2008";
    descriptor->aboutText = "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
