// QV_Reelvox_KRV2: plays one slot of a sample server's table on one output,
// note by note under a gate, in windows of the sample taken from the slot or
// from the User pins, with a loop shift, a jump, a position indicator and a
// status output.
#include <cfenv>
#include <cmath>
#include <cstring>

#include "float_to_int.h"
#include "number_list.h"
#include "playback_engine.h"
#include "se_plugin.h"
#include "slot_reader.h"
#include "zero_crossing.h"

namespace {

using namespace playback;

// The playing variants by name.
using PlayExact16 = Variant<RateMode::Exact, Int16Samples, Layout::One>;
using PlayExactSum16 = Variant<RateMode::Exact, Int16Samples, Layout::Sum>;
using PlayLow16 = Variant<RateMode::Low, Int16Samples, Layout::One>;
using PlayLowSum16 = Variant<RateMode::Low, Int16Samples, Layout::Sum>;
using PlayHigh16 = Variant<RateMode::High, Int16Samples, Layout::One>;
using PlayHighSum16 = Variant<RateMode::High, Int16Samples, Layout::Sum>;
using PlayExactFloat = Variant<RateMode::Exact, FloatSamples, Layout::One>;
using PlayExactSumFloat = Variant<RateMode::Exact, FloatSamples, Layout::Sum>;
using PlayLowFloat = Variant<RateMode::Low, FloatSamples, Layout::One>;
using PlayLowSumFloat = Variant<RateMode::Low, FloatSamples, Layout::Sum>;
using PlayHighFloat = Variant<RateMode::High, FloatSamples, Layout::One>;
using PlayHighSumFloat = Variant<RateMode::High, FloatSamples, Layout::Sum>;

enum Pin : int32_t {
    kLink = 0, kRate, kGate, kSampleNumber, kOut, kRoot, kAccuracy, kStereoMode, kWaveQuality, kActive,
    kParameters, kUserLoopMode, kUserPlayMode, kUserStart, kUserEnd, kUserLoopStart, kUserLoopEnd,
    kUserLoopFraction, kUserZeroCross, kLoopShiftIndex, kStartShift, kPositionMode, kIndicator, kStatusMode,
    kCountWrap, kStatusOut, kLoopSizeOverride, kJump, kPinCount
};

enum StatusMode : int16_t { kStatusOff = 0, kGateRetrigger = 1, kPulseTrigger = 2, kCount = 3 };


// A fraction pin's value x 10 x 2^32 as a 32-bit loop fraction: the low 32
// bits of the integer, and the largest fraction for the top of the range,
// which would otherwise wrap to almost nothing.
uint32_t LoopFractionOf(float value, bool roundToNearest) {
    const double scaled = static_cast<double>(value) * 42949672960.0;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(SaturatingTruncate64(roundToNearest ? std::nearbyint(scaled) : scaled));
}

class Module : public PlaybackEngine<Module> {
    friend class PlaybackEngine<Module>;

public:
    static constexpr bool kCountsWraps = true;
    static constexpr bool kPlacesAfterEnd = false;
    static constexpr bool kOscStartsAsPlaying = false;
    static constexpr bool kHighTestsBothBounds = false;
    static constexpr Layout kSilenceLayout = Layout::One;
    // The exact-copy window: |rate| strictly inside it plays by copying.
    static constexpr double kExactLow = 0.9999997;
    static constexpr double kExactHigh = 1.0000003;

    Module(SEHostCallback callback, int32_t hostReserved) : PlaybackEngine<Module>(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* p) override;

    void OnStart() override {
        SEModule_base::OnStart();
        open_rounding = std::fegetround();
        out_pin = PinAt(kOut);
        indicator_pin = PinAt(kIndicator);
        status_pin = PinAt(kStatusOut);
        block_size = CurrentBlockSize();
        sample_number = 0;
    }

    void OnWake() override {
        clock = SampleClock();
        clock_latched = false;
    }

    void OnPinStatus(SEPin* pin) override;

private:
    // ---- engine hooks ----
    const float* RateBuffer() const { return rate_in; }
    const float* GateBuffer() const { return gate_in; }
    RunOutputs Outputs(int32_t offset) { return {out + offset, nullptr}; }
    void OnOutputStatus(uint32_t at, int32_t status) {
        if (out_pin != nullptr) out_pin->SendStatus(at, status);
    }
    void ClearClockLatch() { clock_latched = false; }
    // Nothing plays through copied fields of a slot the server has emptied or reloaded.
    bool SlotLive() const { return reader.KeptSerial() != -1 && reader.LiveSerial() == reader.KeptSerial(); }
    void PrepareCall() {
        if (loop_size == 0) ComputeLoopSize();
    }
    bool JumpPending() const { return !std::signbit(jump_target); }
    void StartNote(int32_t offset);
    void ReleaseBound(int32_t offset);
    void LoopWindow(int32_t crossing);
    void JumpToTarget(int32_t offset);
    void ComputeLoopSize();
    void RefreshIndicatorIfDue() {
        if (position_mode > 0 && clock >= indicator_next) {
            indicator_next = clock + indicator_period;
            WriteIndicator();
        }
    }
    void RefreshIndicatorAtSleep() {
        if (position_mode > 0) WriteIndicator();
    }
    void ReleaseStatus() {
        if (status_mode == kGateRetrigger && status_value != 0) SendStatusValue(0, clock);
    }
    void StatusStep() {
        if (status_mode != kStatusOff && wrap_count != wrap_count_sent) {
            wrap_count_sent = wrap_count;
            SendLoopStatus();
        }
    }
    void LoopPointLowStatus() {
        if (status_mode == kGateRetrigger && wrap_count != wrap_count_sent) {
            wrap_count_sent = wrap_count;
            SendStatusValue(0, clock);
        }
    }

    // ---- pin handling ----
    void ReadSlot();
    void CommonTail(bool rateChanged, bool gateRose);
    void ApplyParameters();
    void InstallVariant();
    void GoSilent();
    // A User start or end point read from a streaming pin holds for one use.
    void ForgetStreamingUserPoints() {
        if (start_streams) u_start = -1;
        if (end_streams) u_end = -1;
    }
    void InvalidatePoints() {
        s_points_valid = false;
        s_window_valid = false;
        u_start = u_end = u_loop_start = u_loop_end = -1;
    }
    bool UserMode() const { return play_parameters == 1; }

    // ---- status output and indicator ----
    void SendStatusValue(int16_t value, uint32_t at) {
        status_value = value;
        if (status_pin != nullptr) status_pin->SendStatus(at, PS_ONE_CHANGE);
    }
    void SendNoteStartStatus(bool inLoop);
    void SendLoopStatus();
    void WriteIndicator();

    // ---- note windows ----
    int32_t ElementOf(double percentValue) const { return SaturatingRound(percentValue * frames_tenth); }
    int32_t Elements(int32_t bytes) const { return bytes >> element_shift; }
    int32_t Last() const { return frames - 1; }
    sample::ChannelSamples ReadChannel() const {
        sample::ChannelSamples channel;
        channel.data = view.data;
        channel.frames = frames;
        channel.channelOffset = view.readOffset;
        channel.int16 = is16 != 0;
        return channel;
    }
    int32_t SnapBackward(int32_t p) const { return snap_zero_cross ? sample::SearchBackward(ReadChannel(), p, 0) : p; }
    int32_t SnapForward(int32_t p) const {
        return snap_zero_cross ? sample::SearchForward(ReadChannel(), p, frames) : p;
    }
    // An end-type point from a percentage: at least 1, at most frames.
    int32_t EndElement(int32_t element) const { return element <= 0 ? 1 : (element >= frames ? frames : element); }
    void ComputeSamplePoints();
    int32_t UserStart(int32_t offset);
    int32_t UserEnd(int32_t offset);
    int32_t NoteLoopStart(int32_t offset) const;
    int32_t NoteLoopEnd(int32_t offset) const;

    // ---- pins ----
    float* link_in = nullptr;
    float* rate_in = nullptr;
    float* gate_in = nullptr;
    int16_t sample_number = 0;
    float* out = nullptr;
    float* root_in = nullptr;
    int16_t accuracy = 1;
    int16_t stereo_mode = 0;
    int16_t wave_quality = 1;
    int16_t active = 0;
    int16_t play_parameters = 0;
    int16_t user_loop_mode = 0;
    int16_t user_play_mode_pin = 3;
    float* user_start_in = nullptr;
    float* user_end_in = nullptr;
    float* user_loop_start_in = nullptr;
    float* user_loop_end_in = nullptr;
    float* user_loop_fraction_in = nullptr;
    int16_t user_zero_cross = 0;
    int16_t loop_shift_index = 0;
    float* start_shift_in = nullptr;
    int16_t position_mode = 0;
    float* indicator_out = nullptr;
    int16_t status_mode = 0;
    int16_t count_wrap = 0;
    int16_t status_value = 0;
    float* override_in = nullptr;
    float* jump_in = nullptr;

    SEPin* out_pin = nullptr;
    SEPin* indicator_pin = nullptr;
    SEPin* status_pin = nullptr;

    // ---- the slot ----
    sample::SlotReader reader;
    int32_t frames = 0;
    int32_t element_shift = 2;
    int32_t slot_start = 0, slot_end = 0, slot_loop_start = 0, slot_loop_end = 0;
    uint32_t slot_loop_fraction = 0, slot_play_mode = kPlayEnd, slot_zero_cross = 0, slot_alternate = 0;
    int32_t is16 = 0;
    double frames_tenth = 0.0;
    int32_t channel2_offset = 0;

    // ---- pin state ----
    bool rate_streams = false, gate_streams = false;
    uint32_t gate_rise_clock = 0xFFFFFFFFu;
    int16_t snap_zero_cross = 0;
    uint32_t user_loop_fraction = 0, user_alternate = 0;
    int32_t user_play_mode = kPlayEnd;
    float user_loop_start_value = 0.0f, user_loop_end_value = 1.0f;
    bool start_streams = false, end_streams = false, loop_start_streams = false, loop_end_streams = false;
    bool fraction_streams = false, shift_streams = false;
    uint32_t indicator_next = 0, indicator_period = 0;
    bool clock_latched = false;

    // ---- note windows ----
    int32_t start_shift = 0;
    int32_t s_start = 0, s_end = 0, s_loop_start = 0, s_loop_end = 0;
    bool s_points_valid = false;
    int32_t s_loop_lower = 0, s_loop_upper = 0;
    bool s_window_valid = false;
    int32_t u_start = -1, u_end = -1, u_loop_start = -1, u_loop_end = -1;
    float override10 = 0.0f;
    int32_t loop_size = 0;  // bytes; 0 = not computed, 1 = computed, no shift
    int32_t loop_span = 0, max_shift_index = 0, shift_offset = 0;
};

// ---------------------------------------------------------------- pins

bool Module::DescribePin(int32_t index, SEPinProperties* p) {
    auto audio = [p](float** variable, int32_t direction, const char* label, const char* initial,
                     const char* range) {
        p->variable = variable;
        p->direction = direction;
        p->datatype = DT_FSAMPLE;
        p->label = label;
        p->initialText = initial;
        p->extraText = range;
    };
    auto choice = [p](int16_t* variable, int32_t direction, const char* label, const char* initial,
                      const char* list, int32_t flags) {
        p->variable = variable;
        p->direction = direction;
        p->datatype = DT_CHOICE;
        p->label = label;
        p->initialText = initial;
        p->extraText = list;
        p->flags = flags;
    };
    switch (index) {
    case kLink: audio(&link_in, DR_INPUT, ">QV_Sample Link", "", nullptr); return true;
    case kRate: audio(&rate_in, DR_INPUT, "Playback Rate (ratio)", "1.000", nullptr); return true;
    case kGate: audio(&gate_in, DR_INPUT, "Gate/Trigger", "0.000", nullptr); return true;
    case kSampleNumber:
        choice(&sample_number, DR_INPUT, "Sample #", "0", sample::SampleNumberList(), IO_HOST_FLAG_4000);
        return true;
    case kOut: audio(&out, DR_OUT, "Out", nullptr, nullptr); return true;
    case kRoot: audio(&root_in, DR_INPUT, "Root Pitch Adjust (ratio)", "1.000", nullptr); return true;
    case kAccuracy: choice(&accuracy, DR_INPUT, "Playback Mod Accuracy", "1", "Low,High", 0); return true;
    case kStereoMode: choice(&stereo_mode, DR_INPUT, "Stereo Mode", "0", "Left,Right,Sum(L+R)", 0); return true;
    case kWaveQuality: choice(&wave_quality, DR_INPUT, "Wave Quality", "1", "Normal=1", 0); return true;
    case kActive: choice(&active, DR_INPUT, "Active", "0", "OFF,ON", 0); return true;
    case kParameters: choice(&play_parameters, DR_INPUT, "Play Paramaters", "0", "Sample,User", 0); return true;
    case kUserLoopMode:
        choice(&user_loop_mode, DR_INPUT, "User Loop Mode", "0", "Forward,Alternate", 0);
        return true;
    case kUserPlayMode:
        choice(&user_play_mode_pin, DR_INPUT, "User Play Mode", "3", "End=3,Loop/Rel=4,Osc=5", 0);
        return true;
    case kUserStart: audio(&user_start_in, DR_INPUT, "User Start %", "0", "99.9,0,99.9,0"); return true;
    case kUserEnd: audio(&user_end_in, DR_INPUT, "User End %", "100", "100,0.1,100,0.1"); return true;
    case kUserLoopStart:
        audio(&user_loop_start_in, DR_INPUT, "User Loop Start %", "0", "99.9,0,99.9,0");
        return true;
    case kUserLoopEnd: audio(&user_loop_end_in, DR_INPUT, "User Loop End %", "100", "100,0.1,100,0.1"); return true;
    case kUserLoopFraction:
        audio(&user_loop_fraction_in, DR_INPUT, "User Loop Fraction", "0", "1.0,0,1.0,0");
        return true;
    case kUserZeroCross:
        choice(&user_zero_cross, DR_INPUT, "User Locate Zero Crossing?", "0", "OFF,ON", 0);
        return true;
    case kLoopShiftIndex:
        choice(&loop_shift_index, DR_INPUT, "Loop Shift Index", "0", NumberItemListText<0, 256>(), IO_HOST_FLAG_4000);
        return true;
    case kStartShift: audio(&start_shift_in, DR_INPUT, "Start Shift %", "0", "99.0,0,99.0,0"); return true;
    case kPositionMode:
        choice(&position_mode, DR_INPUT, "Sample Position Mode", "0",
               "OFF,5Hz=5,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0);
        return true;
    case kIndicator: audio(&indicator_out, DR_OUT, "Sample Position % (*Indicator)", "0", nullptr); return true;
    case kStatusMode:
        choice(&status_mode, DR_INPUT, "Status/Loop Output Mode", "0", "OFF,Gate Retrigger,Pulse Trigger,Count", 0);
        return true;
    case kCountWrap:
        choice(&count_wrap, DR_INPUT, "Count Mode Wrap", nullptr,
               "1,2,4=3,8=7,16=15,32=31,64=63,128=127,256=255,512=511", 0);
        return true;
    case kStatusOut:
        choice(&status_value, DR_OUT, "Status/Loop Output", nullptr, nullptr, IO_HOST_FLAG_4000);
        return true;
    case kLoopSizeOverride:
        audio(&override_in, DR_INPUT, "Loop Size Override (sm) 0=OFF", "0", "1000.0,0,1000.0,0");
        return true;
    case kJump: audio(&jump_in, DR_INPUT, "Jump To Location % (-ve=Off)", "-1", "100,-1,100,-1"); return true;
    default: return false;
    }
}

void Module::OnPinStatus(SEPin* pin) {
    const bool streaming = pin->Status() == PS_STREAMING;
    if (!clock_latched) {
        clock_latched = true;
        clock = SampleClock();
    }
    auto current = [pin]() { return pin->CurrentSample(); };
    switch (pin->Index()) {
    case kLink:
        if (reader.TakeLink(sample::CurrentLinkBits(*pin))) ReadSlot();
        return;
    case kSampleNumber:
        if (reader.IndexChanged(sample_number)) ReadSlot();
        return;
    case kRate:
        rate_reads = streaming ? 2 : 1;
        rate_streams = streaming;
        if (!streaming) rate10 = FiniteOrZero(current() * 10.0f);
        CommonTail(true, false);
        return;
    case kGate:
        gate_level = current();
        if (streaming) {
            gate_streams = true;
            CommonTail(false, false);
            return;
        }
        gate_streams = false;
        gate_last = gate_level;
        if (gate_level > 0.0f) {
            gate_rise_clock = clock;
            CommonTail(false, true);
        } else {
            sleep_allowed = true;
        }
        return;
    case kRoot:
        root10 = FiniteOrZero(current() * 10.0f);
        CommonTail(true, false);
        return;
    case kActive:
        if (active == 0) {
            GoSilent();
            return;
        }
        CommonTail(false, false);
        return;
    case kParameters:
        ApplyParameters();
        gate_state = Idle;
        InvalidatePoints();
        loop_size = 0;
        CommonTail(false, false);
        return;
    case kUserLoopMode:
        user_alternate = user_loop_mode == 1 ? 0x80000000u : 0u;
        if (UserMode()) alternate_mask = user_alternate;
        return;
    case kUserPlayMode:
        user_play_mode = user_play_mode_pin;
        active_play_mode = UserMode() ? user_play_mode : static_cast<int32_t>(slot_play_mode);
        InvalidatePoints();
        return;
    case kUserStart:
        start_streams = streaming;
        u_start = -1;
        return;
    case kUserEnd:
        end_streams = streaming;
        u_end = -1;
        return;
    case kUserLoopStart:
        user_loop_start_value = current();
        u_loop_start = -1;
        loop_start_streams = streaming;
        if (!streaming) loop_size = 0;
        return;
    case kUserLoopEnd:
        user_loop_end_value = current();
        u_loop_end = -1;
        loop_end_streams = streaming;
        if (!streaming) loop_size = 0;
        return;
    case kUserLoopFraction:
        fraction_streams = streaming;
        user_loop_fraction = LoopFractionOf(current(), false);
        if (UserMode()) active_loop_fraction = user_loop_fraction;
        CommonTail(false, false);
        return;
    case kUserZeroCross:
        InvalidatePoints();
        loop_size = 0;
        CommonTail(false, false);
        return;
    case kLoopShiftIndex: {
        const int32_t index = loop_shift_index < 0 ? 0 : loop_shift_index;
        if (static_cast<uint32_t>(loop_size) <= 2u) {
            loop_size = 0;
            shift_offset = 0;
        } else {
            shift_offset = (index < max_shift_index ? index : max_shift_index) * loop_size;
            u_loop_start = u_loop_end = -1;
            s_window_valid = false;
        }
        return;
    }
    case kStartShift:
        shift_streams = streaming;
        u_start = -1;
        s_points_valid = false;
        s_window_valid = false;
        return;
    case kPositionMode:
        if (position_mode <= 0) {
            FillIndicator(indicator_out, 0.0f);
            if (indicator_pin != nullptr) indicator_pin->SendStatus(clock, PS_ONE_CHANGE);
        } else {
            indicator_next = clock;
            indicator_period = static_cast<uint32_t>(SaturatingTruncate(CurrentSampleRate() / position_mode));
        }
        return;
    case kStatusMode:
        SendStatusValue(0, clock);
        return;
    case kLoopSizeOverride:
        override10 = FiniteOrZero(current() * 10.0f);
        loop_size = 0;
        u_loop_end = -1;
        s_window_valid = false;
        return;
    case kJump:
        if (streaming) return;
        {
            const float target = current();
            if (!std::signbit(target) && std::isfinite(target)) jump_target = target;
        }
        return;
    default:  // 4, 6, 7, 8, 22, 24, 25
        CommonTail(false, false);
        return;
    }
}

void Module::ReadSlot() {
    std::memset(&jump_target, 0xFF, sizeof jump_target);
    const sample::SlotState state = reader.Read(sample_number);
    if (state == sample::SlotState::NoTable) {
        CommonTail(false, false);
        return;
    }
    if (state == sample::SlotState::OutOfRange) {
        GoSilent();
        return;
    }
    gate_state = Idle;
    frames = 0;
    view = SampleView{};
    if (state == sample::SlotState::Loaded) {
        const sample::SampleSlot& slot = *reader.Record();
        frames = slot.frames > 0 ? slot.frames : 0;
        is16 = static_cast<int32_t>(sample::Int16Data(slot.mode_bits));
        element_shift = sample::ElementShift(slot.mode_bits);
        // Points as element indexes, clamped into the data whatever the record says.
        auto element = [&](uint32_t address) {
            return ClampInt(sample::ElementIndex(address, slot.data, element_shift), 0, frames);
        };
        slot_start = element(slot.start);
        slot_end = element(slot.end);
        slot_loop_start = element(slot.loop_start);
        slot_loop_end = element(slot.loop_end);
        slot_play_mode = sample::PlayMode(slot.mode_bits);
        slot_zero_cross = sample::ZeroCross(slot.mode_bits);
        slot_alternate = sample::AlternateByte(slot.mode_bits);
        slot_loop_fraction = slot.loop_fraction;
        channel2_offset = slot.channel2_offset;
        rate_factor = FiniteOrZero(slot.rate_factor);
        frames_tenth = static_cast<double>(frames) * 0.1;
        view.data = sample::AddressToPointer<void>(slot.data);
        view.frames = frames;
        view.channel2 = channel2_offset;
    }
    InvalidatePoints();
    ApplyParameters();
    loop_size = 0;
    shift_offset = 0;
    CommonTail(true, false);
}

void Module::ApplyParameters() {
    if (UserMode()) {
        active_loop_fraction = user_loop_fraction;
        active_play_mode = user_play_mode;
        alternate_mask = user_alternate;
    } else {
        active_loop_fraction = slot_loop_fraction;
        active_play_mode = static_cast<int32_t>(slot_play_mode);
        alternate_mask = slot_alternate;
    }
}

void Module::GoSilent() {
    gate_state = Idle;
    OnOutputStatus(clock, PS_ONE_CHANGE);
    ChooseProcessFunction(&Module::PlaySilence);
}

void Module::CommonTail(bool rateChanged, bool gateRose) {
    snap_zero_cross = UserMode() ? user_zero_cross : static_cast<int16_t>(slot_zero_cross != 0);
    if (rateChanged) SetRate(RateProduct(rate10, root10, rate_factor));
    DecideExactRatio(abs_rate, rateChanged, gateRose, gate_rise_clock);
    sleep_allowed = !gate_streams;
    silence_countdown = block_size;
    if (reader.KeptSerial() == -1 || frames <= 0) {
        ChooseProcessFunction(&Module::PlaySilence);
        return;
    }
    view.readOffset = stereo_mode == 1 ? channel2_offset : 0;
    if (active == 0) return;
    InstallVariant();
}

void Module::InstallVariant() {
    const bool sum = stereo_mode == 2 && channel2_offset != 0;
    const RateMode mode = ChosenRateMode(rate_streams, accuracy);
    Process chosen;
    if (is16) {
        chosen = sum ? VariantFor<PlayExactSum16, PlayLowSum16, PlayHighSum16>(mode)
                     : VariantFor<PlayExact16, PlayLow16, PlayHigh16>(mode);
    } else {
        chosen = sum ? VariantFor<PlayExactSumFloat, PlayLowSumFloat, PlayHighSumFloat>(mode)
                     : VariantFor<PlayExactFloat, PlayLowFloat, PlayHighFloat>(mode);
    }
    if (sum) view.readOffset = 0;
    InstallPlaying(chosen, gate_streams);
}

// ---------------------------------------------------------------- status and indicator

void Module::SendNoteStartStatus(bool inLoop) {
    if (status_mode == kStatusOff || wrap_count == wrap_count_sent) return;
    wrap_count_sent = wrap_count;
    switch (status_mode) {
    case kGateRetrigger:
        if (status_value == 1) {
            SendStatusValue(0, clock);
            SendStatusValue(1, clock + 1);
        } else {
            SendStatusValue(1, clock);
        }
        break;
    case kPulseTrigger:
        SendStatusValue(1, clock);
        SendStatusValue(0, clock + 1);
        break;
    case kCount:
        if (inLoop) wrap_count = wrap_count_sent = 0;
        SendStatusValue(status_value, clock);
        break;
    default: break;
    }
}

void Module::SendLoopStatus() {
    switch (status_mode) {
    case kGateRetrigger:
        SendStatusValue(0, clock);
        SendStatusValue(1, clock + 1);
        break;
    case kPulseTrigger:
        SendStatusValue(1, clock);
        SendStatusValue(0, clock + 1);
        break;
    case kCount: SendStatusValue(static_cast<int16_t>((wrap_count & count_wrap) + 1), clock); break;
    default: break;
    }
}

void Module::WriteIndicator() {
    // Multiplied, not shifted: a backward note ends with the position below 0.
    const int64_t elementBytes = int64_t{1} << element_shift;
    const int64_t at = static_cast<int64_t>(position) * elementBytes;
    const int64_t all = static_cast<int64_t>(frames) * elementBytes;
    float v = static_cast<float>(static_cast<long double>(at) / static_cast<long double>(all) * 10.0L);
    if (!(v >= 0.0f && v <= 10.0f)) v = 0.0f;
    FillIndicator(indicator_out, v);
    if (indicator_pin != nullptr) indicator_pin->SendStatus(clock, PS_ONE_CHANGE);
}

// ---------------------------------------------------------------- note windows

void Module::ComputeSamplePoints() {
    const int32_t shifted = ClampInt(static_cast<int32_t>(static_cast<int64_t>(slot_start) + start_shift), 0, Last());
    s_start = SnapBackward(shifted);
    s_end = SnapForward(slot_end) - 1;
    s_loop_start = SnapBackward(slot_loop_start);
    s_loop_lower = s_loop_start;
    const int64_t loopEnd = override10 != 0.0f ? static_cast<int64_t>(slot_loop_start) + Elements(loop_size)
                                               : slot_loop_end;
    s_loop_end = SnapForward(static_cast<int32_t>(loopEnd > frames ? frames : loopEnd));
    s_loop_upper = s_loop_end;
    s_points_valid = !shift_streams;
}

int32_t Module::UserStart(int32_t offset) {
    if (u_start == -1) {
        const int64_t start = static_cast<int64_t>(ElementOf(std::fabs(user_start_in[offset]))) + start_shift;
        u_start = SnapBackward(static_cast<int32_t>(start < 0 ? 0 : (start > Last() ? Last() : start)));
    }
    return u_start;
}

int32_t Module::UserEnd(int32_t offset) {
    if (u_end == -1) u_end = SnapForward(EndElement(ElementOf(std::fabs(user_end_in[offset])))) - 1;
    return u_end;
}

int32_t Module::NoteLoopStart(int32_t offset) const {
    return SnapBackward(ClampInt(ElementOf(std::fabs(user_loop_start_in[offset])), 0, Last()));
}

int32_t Module::NoteLoopEnd(int32_t offset) const {
    const int64_t end = override10 != 0.0f
                            ? static_cast<int64_t>(ElementOf(std::fabs(user_loop_start_in[offset]))) + Elements(loop_size)
                            : ElementOf(std::fabs(user_loop_end_in[offset]));
    return SnapForward(EndElement(static_cast<int32_t>(end > frames ? frames : end)));
}

void Module::StartNote(int32_t offset) {
    fraction = 0;
    play_direction = 1.0f;
    alternate_armed = -1;
    wrap_count = -1;
    wrap_count_sent = -2;
    if (status_mode == kCount) status_value = 0;
    start_shift = ElementOf(start_shift_in[offset]);

    const bool forward = !std::signbit(signed_rate);
    const bool looping = active_play_mode != kPlayEnd;
    bool inLoop = false;
    auto disarm = [this]() {
        if (alternate_mask != 0) alternate_armed = 0;
    };
    if (!UserMode()) {
        if (!s_points_valid) ComputeSamplePoints();
        if (forward) {
            position = lower = s_start;
            if (!looping) {
                upper = s_end;
            } else if (s_loop_start != s_start) {
                upper = s_loop_start;
                disarm();
                s_window_valid = false;
            } else {
                upper = s_loop_end;
                inLoop = true;
            }
        } else {
            upper = s_end;
            position = s_end - 1;
            if (!looping) {
                lower = s_start;
            } else if (s_loop_end != s_end) {
                lower = s_loop_end;
                disarm();
                s_window_valid = false;
            } else {
                lower = s_loop_start;
                inLoop = true;
            }
        }
    } else {
        if (shift_streams) u_start = -1;
        if (forward) {
            position = lower = UserStart(offset);
            if (!looping) {
                upper = UserEnd(offset);
                if (u_end <= u_start) {
                    upper = Last();
                    u_end = -1;
                }
            } else {
                const int32_t loopStart = NoteLoopStart(offset);
                const int32_t loopEnd = u_loop_end != -1 ? u_loop_end : NoteLoopEnd(offset);
                if (loopStart != u_start) {
                    upper = loopStart;
                    disarm();
                } else {
                    upper = u_start >= loopEnd ? frames : loopEnd;
                    inLoop = true;
                }
            }
        } else {
            position = upper = UserEnd(offset);
            if (!looping) {
                lower = UserStart(offset);
                if (u_start > upper) {
                    lower = 0;
                    u_start = -1;
                }
            } else {
                const int32_t loopEnd = NoteLoopEnd(offset);
                if (loopEnd != u_end) {
                    lower = loopEnd;
                    disarm();
                } else {
                    int32_t loopStart = u_loop_start;
                    if (loopStart == -1) {
                        const int64_t at = static_cast<int64_t>(ElementOf(std::fabs(user_loop_start_in[offset]))) +
                                           Elements(shift_offset);
                        loopStart = SnapBackward(static_cast<int32_t>(at < 0 ? 0 : (at > Last() ? Last() : at)));
                    }
                    lower = loopStart > upper ? 0 : loopStart;
                    inLoop = true;
                }
            }
        }
        u_loop_start = u_loop_end = -1;
        ForgetStreamingUserPoints();
    }
    // A reverse note never starts before the first element.
    if (position < 0) position = 0;
    if (inLoop && status_mode == kCount) status_value = 1;
    SendNoteStartStatus(inLoop);
}

void Module::ReleaseBound(int32_t offset) {
    const bool forward = MovesForward();
    if (!UserMode()) {
        if (forward) upper = s_end;
        else lower = s_start;
        return;
    }
    if (forward) {
        const int32_t end = UserEnd(offset);
        if (position > end) {
            u_end = -1;
            upper = Last();
        } else {
            upper = end;
        }
        ForgetStreamingUserPoints();
        return;
    }
    if (u_start == -1 || shift_streams) {
        const int64_t start = static_cast<int64_t>(ElementOf(std::fabs(user_start_in[offset]))) +
                              ElementOf(start_shift_in[offset]);
        u_start = SnapBackward(static_cast<int32_t>(start < 0 ? 0 : (start > Last() ? Last() : start)));
    }
    if (position < u_start) {
        u_start = -1;
        lower = 0;
    } else {
        lower = u_start;
    }
    ForgetStreamingUserPoints();
}

void Module::LoopWindow(int32_t k) {
    const int32_t shift = Elements(shift_offset);
    if (!UserMode()) {
        if (!s_window_valid) {
            s_window_valid = true;
            const int64_t low = static_cast<int64_t>(s_loop_start) + shift;
            s_loop_lower = SnapBackward(static_cast<int32_t>(low >= frames ? Last() : low));
            int64_t high = override10 != 0.0f ? static_cast<int64_t>(s_loop_lower) + Elements(loop_size)
                                              : static_cast<int64_t>(s_loop_end) + shift;
            if (high > frames) high = frames;
            const int32_t from = static_cast<int32_t>(high) == s_loop_lower && snap_zero_cross ? s_loop_lower + 1
                                                                                                : static_cast<int32_t>(high);
            s_loop_upper = SnapForward(from);
        }
        lower = s_loop_lower;
        upper = s_loop_upper;
        return;
    }
    if (fraction_streams) {
        user_loop_fraction = LoopFractionOf(user_loop_fraction_in[k], true);
        active_loop_fraction = user_loop_fraction;
    }
    int32_t loopStart = u_loop_start;
    if (loopStart == -1) {
        const int64_t at = static_cast<int64_t>(ElementOf(user_loop_start_in[k])) + shift;
        loopStart = SnapBackward(static_cast<int32_t>(at < 0 ? 0 : (at > Last() ? Last() : at)));
        if (!loop_start_streams) u_loop_start = loopStart;
    }
    int32_t loopEnd = u_loop_end;
    if (loopEnd == -1) {
        const int64_t at = override10 != 0.0f ? static_cast<int64_t>(loopStart) + Elements(loop_size)
                                              : static_cast<int64_t>(ElementOf(user_loop_end_in[k])) + shift;
        const int32_t end = EndElement(static_cast<int32_t>(at > frames ? frames : (at < 0 ? 0 : at)));
        loopEnd = SnapForward(end == loopStart && snap_zero_cross ? end + 1 : end);
        if (!loop_end_streams) u_loop_end = loopEnd;
    }
    lower = loopStart < loopEnd ? loopStart : loopEnd;
    upper = loopStart < loopEnd ? loopEnd : loopStart;
}

void Module::JumpToTarget(int32_t offset) {
    // The jump lands inside the data whatever the target.
    position = ClampInt(ElementOf(jump_target), 0, Last());
    fraction = 0;
    std::memset(&jump_target, 0xFF, sizeof jump_target);
    if (position >= upper) {
        upper = UserMode() ? UserEnd(offset) : s_end;
        if (position >= upper) upper = Last();
    }
    if (position <= lower) {
        if (UserMode() && shift_streams) u_start = -1;
        lower = UserMode() ? UserStart(offset) : s_start;
        if (lower >= position) lower = 0;
    }
    if (UserMode()) ForgetStreamingUserPoints();
}

void Module::ComputeLoopSize() {
    if (override10 != 0.0f) {
        int32_t n = SaturatingTruncate(override10);
        if (n == 0) n = 1;
        n = ClampInt(n, 1, frames > 0 ? frames : 1);
        loop_size = n << element_shift;
        loop_span = frames << element_shift;
    } else if (loop_shift_index <= 0) {
        shift_offset = 0;
        loop_size = 1;
        return;
    } else {
        u_loop_start = u_loop_end = -1;
        s_window_valid = false;
        int32_t lo, hi;
        if (UserMode()) {
            const int32_t a = SaturatingRound(frames_tenth * user_loop_end_value);
            const int32_t b = SaturatingRound(frames_tenth * user_loop_start_value);
            lo = ClampInt(a < b ? a : b, 0, Last());
            hi = a < b ? b : a;
            hi = hi < 0 ? 1 : (hi > frames ? frames : hi);
            if (snap_zero_cross) {
                lo = SnapBackward(lo);
                hi = SnapForward(hi == lo ? hi + 1 : hi);
            }
        } else {
            lo = SnapBackward(slot_loop_start);
            hi = SnapForward(slot_loop_end);
        }
        loop_size = (hi > lo ? hi - lo : lo - hi) << element_shift;
        loop_span = (frames - lo) << element_shift;
    }
    if (loop_size <= 0) {
        // A loop of no length cannot be shifted.
        loop_size = 1;
        shift_offset = 0;
        max_shift_index = 0;
        return;
    }
    max_shift_index = loop_span / loop_size - 1;
    if (max_shift_index < 0) max_shift_index = 0;
    const int32_t index = loop_shift_index < 0 ? 0 : loop_shift_index;
    shift_offset = (index < max_shift_index ? index : max_shift_index) * loop_size;
}

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Reelvox_KRV2";
    descriptor->uniqueId = "Reelvox_KRV2_QV2008";
    descriptor->aboutText = "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
