// QV_Reelvox_KRV2: plays one slot of a sample server's table on one output,
// note by note under a gate, in windows of the sample taken from the slot or
// from the User pins, with a loop shift, a jump, a position indicator and a
// status output.
#include <cfenv>
#include <cmath>

#include "float_to_int.h"
#include "number_list.h"
#include "playback_engine.h"
#include "reelvox_pins.h"
#include "se_plugin.h"
#include "slot_reader.h"
#include "zero_crossing.h"

namespace {

using namespace playback;
using namespace reelvox;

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

// The jump target while none is pending: the Jump pin takes only targets at or above +0.
constexpr float kNoJump = -1.0f;

// Off sends nothing. Gate Retrigger holds 1 and drops to 0 for one sample at each retrigger, Pulse
// Trigger sends a 1 that lasts one sample, and Count sends the number of the pass through the
// loop.
enum StatusMode : int16_t { kStatusOff = 0, kGateRetrigger = 1, kPulseTrigger = 2, kCount = 3 };

// A fraction pin's value x 10 x 2^32 as a 32-bit loop fraction: the low 32
// bits of the integer, and the largest fraction for the top of the range,
// which would otherwise wrap to almost nothing.
uint32_t LoopFractionOf(float value, bool roundToNearest) {
    // The factor is 10 x 2^32, so pin values from 0 to 0.1 cover fractions from 0 to 1. A pin
    // value of 0.0625 gives 2684354560, which is 0.625 of 2^32.
    const double scaled = static_cast<double>(value) * 42949672960.0;
    // NaN would pass the comparison below as false and reach the integer conversion, so it becomes
    // no fraction here.
    if (std::isnan(scaled)) return 0;
    if (scaled >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(SaturatingTruncate64(roundToNearest ? std::nearbyint(scaled) : scaled));
}

// The engine runs the notes and calls the private hooks here, which is why it is a friend. Pin
// handlers mostly store values and mark cached points stale with -1, a false flag or a loop size
// of 0. The hooks compute the points again when a note starts, crosses into its loop, is released
// or jumps. Two sources feed the windows, the slot's record and the User pins, and UserMode()
// picks between them. Points are element indexes, while loop size, span and shift offset are
// bytes.
class Module : public PlaybackEngine<Module> {
    friend class PlaybackEngine<Module>;

public:
    static constexpr uint32_t kLinkBitsAtOpen = sample::kNoLinkYet;
    // The status output acts on m_wrapCount differing from m_wrapCountSent, so it depends on wraps
    // being counted.
    static constexpr bool kCountsWraps = true;
    static constexpr bool kPlacesAfterEnd = false;
    static constexpr bool kOscStartsAsPlaying = false;
    static constexpr bool kHighTestsBothBounds = false;
    static constexpr Layout kSilenceLayout = Layout::One;
    // The exact-copy window: |rate| strictly inside it plays by copying.
    static constexpr double kExactLow = 0.9999997;
    static constexpr double kExactHigh = 1.0000003;
    static constexpr bool kIndicatorKeepsPhase = false;
    static constexpr bool kIndicatorAtSleep = true;

    using PlaybackEngine::PlaybackEngine;

    void OnStart() override {
        SEModule_base::OnStart();
        // The rounding mode is taken once at open. LoopFractionOf's std::nearbyint follows
        // whatever mode is in force when it runs.
        m_openRounding = std::fegetround();
        m_outputPins[0] = PinAt(SlotOf(kOut));
        m_indicatorPin = PinAt(SlotOf(kIndicator));
        m_statusPin = PinAt(SlotOf(kStatusOut));
        m_sleep.SetRestartValue(CurrentBlockSize());
        m_sampleNumber = 0;
    }

    // Waking takes the time afresh and drops the latch, so the next pin change reads the clock
    // again instead of using a time from before the sleep.
    void OnWake() override {
        m_clock = SampleClock();
        m_clockLatched = false;
    }

    void OnPinStatus(SEPin* pin) override;

private:
    // ---- engine hooks: buffers ----
    const float* RateBuffer() const { return m_rateIn; }
    const float* GateBuffer() const { return m_gateIn; }
    // Both playing layouts used here, One and Sum, write a single output, so the second pointer
    // stays null.
    RunOutputs Outputs(int32_t offset) { return {m_out + offset, nullptr}; }
    void ClearClockLatch() { m_clockLatched = false; }

    // ---- engine hooks: the slot and the common tail ----
    void SlotReadBegins() { m_jumpTarget = kNoJump; }
    void TakeSlot(const sample::SampleSlot& slot);
    // The new slot has other data and another length, so all cached points go first.
    // ApplyParameters then takes the slot's modes, the size of 0 asks PrepareCall for a new loop
    // size, and the old shift offset is dropped because it was counted in the old loop's bytes.
    void SlotTaken() {
        InvalidatePoints();
        ApplyParameters();
        m_loopSize = 0;
        m_shiftOffset = 0;
    }
    // Zero-crossing snapping is chosen here and not in ApplyParameters, so a change of it takes
    // effect once the common tail has run. That is why the zero-cross pin calls CommonTail.
    void PrepareTail() { m_snapZeroCross = UserMode() ? m_userZeroCross : static_cast<int16_t>(m_slotZeroCross != 0); }
    double TailRateMagnitude() const { return m_voice.absRate; }
    // Right on a mono slot reads the one channel there is, because its second channel offset is 0.
    void ChooseChannel() { m_view.readOffset = m_stereoMode == 1 ? m_channel2Offset : 0; }
    Process ChosenVariant(RateMode mode);

    // ---- engine hooks: note windows, which the engine applies to the voice ----
    void PrepareCall() {
        // A size of 0 is the request to compute. ComputeLoopSize leaves at least 1, so the work is
        // done once per request and the windows built later in the call can rely on the size and
        // shift.
        if (m_loopSize == 0) ComputeLoopSize();
    }
    NoteStart StartNote(int32_t offset);
    NoteWindow ReleaseBound(int32_t offset);
    Window LoopWindow(int32_t crossing);
    // An exact comparison is enough, since the Jump pin stores only finite values without a sign
    // and these cannot equal -1.
    bool JumpPending() const { return m_jumpTarget != kNoJump; }
    NoteStart JumpToTarget(int32_t offset);
    void ComputeLoopSize();

    // ---- engine hooks: indicator and status output ----
    float IndicatorValue() const;
    // Only Gate Retrigger holds its output high between events, so it is the one mode that has to
    // be lowered on release. The test on the value avoids sending a second 0.
    void ReleaseStatus() {
        if (m_statusMode == kGateRetrigger && m_statusValue != 0) SendStatusValue(0, m_clock);
    }
    // Several wraps since the last step give one update, because the counts are compared for
    // difference and then made equal.
    void StatusStep() {
        if (m_statusMode != kStatusOff && m_wrapCount != m_wrapCountSent) {
            m_wrapCountSent = m_wrapCount;
            SendLoopStatus();
        }
    }
    // Marking the count as sent keeps StatusStep from raising the output again for the same wrap,
    // so the status stays low after this.
    void LoopPointLowStatus() {
        if (m_statusMode == kGateRetrigger && m_wrapCount != m_wrapCountSent) {
            m_wrapCountSent = m_wrapCount;
            SendStatusValue(0, m_clock);
        }
    }

    // ---- pin handling ----
    void ApplyParameters();
    // A User start or end point read from a streaming pin holds for one use.
    void ForgetStreamingUserPoints() {
        if (m_startStreams) m_userStart = -1;
        if (m_endStreams) m_userEnd = -1;
    }
    // Forgets every cached point of both sources. It leaves m_loopSize alone, so a caller whose
    // change also affects the loop's length must set that to 0 itself.
    void InvalidatePoints() {
        m_samplePointsValid = false;
        m_sampleWindowValid = false;
        m_userStart = m_userEnd = m_userLoopStart = m_userLoopEnd = -1;
    }
    // Any value other than 1 means the slot's own parameters.
    bool UserMode() const { return m_playParameters == 1; }

    // ---- status output and indicator ----
    void SendStatusValue(int16_t value, uint32_t at) {
        // The value goes into the pin's variable before the status is sent, and callers that make
        // an edge send two values one sample apart, in time order.
        m_statusValue = value;
        if (m_statusPin != nullptr) m_statusPin->SendStatus(at, PS_ONE_CHANGE);
    }
    void SendNoteStartStatus(bool inLoop);
    void SendLoopStatus();

    // ---- note windows ----
    int32_t ElementOf(double percentValue) const { return SaturatingRound(percentValue * m_framesTenth); }
    // With a shift of 2, 400 bytes are 100 elements. The marker size of 1 byte becomes 0 elements,
    // so it adds nothing to a point.
    int32_t Elements(int32_t bytes) const { return bytes >> m_elementShift; }
    // The view's read offset is included so that zero crossings are looked for in the channel
    // being played: with Right on a stereo slot, that is the second one.
    sample::ChannelSamples ReadChannel() const {
        sample::ChannelSamples channel;
        channel.data = m_view.data;
        channel.frames = m_frames;
        channel.channelOffset = m_view.readOffset;
        channel.int16 = m_is16 != 0;
        return channel;
    }
    // Start points move towards 0 and end points towards the end of the data, so snapping widens a
    // window rather than cutting into it. With snapping off, the point comes back unchanged.
    int32_t SnapBackward(int32_t p) const { return m_snapZeroCross ? sample::SearchBackward(ReadChannel(), p, 0) : p; }
    int32_t SnapForward(int32_t p) const {
        return m_snapZeroCross ? sample::SearchForward(ReadChannel(), p, m_frames) : p;
    }
    // An end-type point from a percentage: at least 1, at most frames.
    int32_t EndElement(int32_t element) const { return ClampInt(element, 1, m_frames); }
    void ComputeSamplePoints();
    // UserStart and UserEnd fill the cached members and return them. NoteLoopStart and NoteLoopEnd
    // work from the pins at each call and store nothing.
    int32_t UserStart(int32_t offset);
    int32_t UserEnd(int32_t offset);
    int32_t NoteLoopStart(int32_t offset) const;
    int32_t NoteLoopEnd(int32_t offset) const;

    // ---- pins ----
    float* m_linkIn = nullptr;
    float* m_rateIn = nullptr;
    float* m_gateIn = nullptr;
    int16_t m_sampleNumber = 0;
    float* m_out = nullptr;
    float* m_rootIn = nullptr;
    int16_t m_accuracy = 1;
    int16_t m_stereoMode = 0;
    int16_t m_waveQuality = 1;
    int16_t m_active = 0;
    int16_t m_playParameters = 0;
    int16_t m_userLoopMode = 0;
    int16_t m_userPlayModePin = 3;
    float* m_userStartIn = nullptr;
    float* m_userEndIn = nullptr;
    float* m_userLoopStartIn = nullptr;
    float* m_userLoopEndIn = nullptr;
    float* m_userLoopFractionIn = nullptr;
    int16_t m_userZeroCross = 0;
    int16_t m_loopShiftIndex = 0;
    float* m_startShiftIn = nullptr;
    int16_t m_positionMode = 0;
    float* m_indicatorOut = nullptr;
    int16_t m_statusMode = 0;
    // A bit mask, not a count: the list entry "4" stores 3, "8" stores 7 and so on, which lets
    // SendLoopStatus wrap the count with a single AND.
    int16_t m_countWrap = 0;
    int16_t m_statusValue = 0;
    float* m_overrideIn = nullptr;
    float* m_jumpIn = nullptr;

    SEPin* m_statusPin = nullptr;

    // ---- the slot ----
    int32_t m_elementShift = 2;
    int32_t m_slotStart = 0, m_slotEnd = 0, m_slotLoopStart = 0, m_slotLoopEnd = 0;
    uint32_t m_slotLoopFraction = 0, m_slotPlayMode = kPlayEnd, m_slotZeroCross = 0, m_slotAlternate = 0;
    // A tenth of the frame count, because a percentage pin reads 10 at 100 %. With 1000 frames
    // this is 100, and a pin value of 2.5 becomes element 250.
    double m_framesTenth = 0.0;

    // ---- pin state ----
    int16_t m_snapZeroCross = 0;
    uint32_t m_userLoopFraction = 0, m_userAlternate = 0;
    int32_t m_userPlayMode = kPlayEnd;
    // Last values reported by the loop pins. ComputeLoopSize has no buffer offset to read from, so
    // it works from these.
    float m_userLoopStartValue = 0.0f, m_userLoopEndValue = 1.0f;
    // These flags mark pins whose signal changes from sample to sample. A point read from such a
    // pin is not kept beyond its use.
    bool m_startStreams = false, m_endStreams = false, m_loopStartStreams = false, m_loopEndStreams = false;
    bool m_fractionStreams = false, m_shiftStreams = false;
    bool m_clockLatched = false;

    // ---- note windows ----
    int32_t m_startShift = 0;
    // Points of the slot without the loop shift. The shifted loop that is actually repeated is
    // held in m_sampleLoopLower and m_sampleLoopUpper and has its own valid flag.
    int32_t m_sampleStart = 0, m_sampleEnd = 0, m_sampleLoopStart = 0, m_sampleLoopEnd = 0;
    bool m_samplePointsValid = false;
    int32_t m_sampleLoopLower = 0, m_sampleLoopUpper = 0;
    bool m_sampleWindowValid = false;
    // -1 means not computed yet, for each of the four on its own.
    int32_t m_userStart = -1, m_userEnd = -1, m_userLoopStart = -1, m_userLoopEnd = -1;
    // The override in elements before truncation: a pin value of 25.6 asks for a loop of 256
    // elements. 0 turns the override off.
    float m_override10 = 0.0f;
    int32_t m_loopSize = 0;  // bytes; 0 = not computed, 1 = computed, no shift
    // The span is the room for shifting in bytes, the index is the last shift that still fits, and
    // the offset is the chosen index times the loop size.
    int32_t m_loopSpan = 0, m_maxShiftIndex = 0, m_shiftOffset = 0;
    float m_jumpTarget = kNoJump;  // a jump taken from a static pin, done at the next run

public:
    // Row order has to follow the pin indexes, since OnPinStatus and PinAt address pins by those
    // numbers.
    static constexpr SEPinRow<Module> kPinTable[] = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0, SEBind<&Module::m_linkIn>},
        {"Playback Rate (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0, SEBind<&Module::m_rateIn>},
        {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0, SEBind<&Module::m_gateIn>},
        {"Sample #", DR_INPUT, DT_CHOICE, "0", sample::SampleNumberList(), IO_HOST_FLAG_4000,
         SEBind<&Module::m_sampleNumber>},
        {"Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_out>},
        {"Root Pitch Adjust (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0, SEBind<&Module::m_rootIn>},
        {"Playback Mod Accuracy", DR_INPUT, DT_CHOICE, "1", "Low,High", 0, SEBind<&Module::m_accuracy>},
        {"Stereo Mode", DR_INPUT, DT_CHOICE, "0", "Left,Right,Sum(L+R)", 0, SEBind<&Module::m_stereoMode>},
        {"Wave Quality", DR_INPUT, DT_CHOICE, "1", "Normal=1", 0, SEBind<&Module::m_waveQuality>},
        {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0, SEBind<&Module::m_active>},
        {"Play Paramaters", DR_INPUT, DT_CHOICE, "0", "Sample,User", 0, SEBind<&Module::m_playParameters>},
        {"User Loop Mode", DR_INPUT, DT_CHOICE, "0", "Forward,Alternate", 0, SEBind<&Module::m_userLoopMode>},
        {"User Play Mode", DR_INPUT, DT_CHOICE, "3", "End=3,Loop/Rel=4,Osc=5", 0, SEBind<&Module::m_userPlayModePin>},
        {"User Start %", DR_INPUT, DT_FSAMPLE, "0", "99.9,0,99.9,0", 0, SEBind<&Module::m_userStartIn>},
        {"User End %", DR_INPUT, DT_FSAMPLE, "100", "100,0.1,100,0.1", 0, SEBind<&Module::m_userEndIn>},
        {"User Loop Start %", DR_INPUT, DT_FSAMPLE, "0", "99.9,0,99.9,0", 0, SEBind<&Module::m_userLoopStartIn>},
        {"User Loop End %", DR_INPUT, DT_FSAMPLE, "100", "100,0.1,100,0.1", 0, SEBind<&Module::m_userLoopEndIn>},
        {"User Loop Fraction", DR_INPUT, DT_FSAMPLE, "0", "1.0,0,1.0,0", 0, SEBind<&Module::m_userLoopFractionIn>},
        {"User Locate Zero Crossing?", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0, SEBind<&Module::m_userZeroCross>},
        {"Loop Shift Index", DR_INPUT, DT_CHOICE, "0", NumberItemListText<0, 256>(), IO_HOST_FLAG_4000,
         SEBind<&Module::m_loopShiftIndex>},
        {"Start Shift %", DR_INPUT, DT_FSAMPLE, "0", "99.0,0,99.0,0", 0, SEBind<&Module::m_startShiftIn>},
        {"Sample Position Mode", DR_INPUT, DT_CHOICE, "0",
         "OFF,5Hz=5,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0,
         SEBind<&Module::m_positionMode>},
        {"Sample Position % (*Indicator)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_indicatorOut>},
        {"Status/Loop Output Mode", DR_INPUT, DT_CHOICE, "0", "OFF,Gate Retrigger,Pulse Trigger,Count", 0,
         SEBind<&Module::m_statusMode>},
        {"Count Mode Wrap", DR_INPUT, DT_CHOICE, nullptr, "1,2,4=3,8=7,16=15,32=31,64=63,128=127,256=255,512=511", 0,
         SEBind<&Module::m_countWrap>},
        {"Status/Loop Output", DR_OUT, DT_CHOICE, nullptr, nullptr, IO_HOST_FLAG_4000, SEBind<&Module::m_statusValue>},
        {"Loop Size Override (sm) 0=OFF", DR_INPUT, DT_FSAMPLE, "0", "1000.0,0,1000.0,0", 0,
         SEBind<&Module::m_overrideIn>},
        {"Jump To Location % (-ve=Off)", DR_INPUT, DT_FSAMPLE, "-1", "100,-1,100,-1", 0, SEBind<&Module::m_jumpIn>},
    };
    // This compares counts only. Two rows in the wrong order would still compile.
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

// ---------------------------------------------------------------- pins

void Module::OnPinStatus(SEPin* pin) {
    const bool streaming = pin->Status() == PS_STREAMING;
    // The first change after the latch is cleared reads the clock and later ones reuse it, so
    // status values sent by one group of changes carry the same time.
    if (!m_clockLatched) {
        m_clockLatched = true;
        m_clock = SampleClock();
    }
    auto current = [pin]() { return pin->CurrentSample(); };
    switch (pin->Index()) {
    case SlotOf(kLink): OnLinkPin(*pin); return;
    case SlotOf(kSampleNumber): OnSampleNumberPin(); return;
    case SlotOf(kRate): OnRatePin(*pin, streaming); return;
    case SlotOf(kGate): OnGatePin(*pin, streaming); return;
    case SlotOf(kRoot): OnRootPin(*pin); return;
    case SlotOf(kActive): OnActivePin(); return;
    // The source is switched first, then everything built from the old source is dropped. The gate
    // goes back to Idle because the current note's window came from the old points.
    case SlotOf(kParameters):
        ApplyParameters();
        m_gateState = Idle;
        InvalidatePoints();
        m_loopSize = 0;
        CommonTail(false, false);
        return;
    case SlotOf(kUserLoopMode):
        // The choice is kept as a top-bit mask, the form m_alternateMask takes. Outside User mode
        // it is just stored, and ApplyParameters picks it up when the mode changes.
        m_userAlternate = m_userLoopMode == 1 ? 0x80000000u : 0u;
        if (UserMode()) m_alternateMask = m_userAlternate;
        return;
    case SlotOf(kUserPlayMode):
        m_userPlayMode = m_userPlayModePin;
        m_activePlayMode = UserMode() ? m_userPlayMode : static_cast<int32_t>(m_slotPlayMode);
        InvalidatePoints();
        return;
    case SlotOf(kUserStart):
        m_startStreams = streaming;
        m_userStart = -1;
        return;
    case SlotOf(kUserEnd):
        m_endStreams = streaming;
        m_userEnd = -1;
        return;
    case SlotOf(kUserLoopStart):
        m_userLoopStartValue = current();
        m_userLoopStart = -1;
        m_loopStartStreams = streaming;
        // A streaming pin does not ask for a new loop size at every change. LoopWindow reads its
        // signal directly at each crossing instead.
        if (!streaming) m_loopSize = 0;
        return;
    case SlotOf(kUserLoopEnd):
        m_userLoopEndValue = current();
        m_userLoopEnd = -1;
        m_loopEndStreams = streaming;
        if (!streaming) m_loopSize = 0;
        return;
    case SlotOf(kUserLoopFraction):
        m_fractionStreams = streaming;
        // This conversion truncates, while a streaming fraction read in LoopWindow is rounded to
        // nearest.
        m_userLoopFraction = LoopFractionOf(current(), false);
        if (UserMode()) m_activeLoopFraction = m_userLoopFraction;
        CommonTail(false, false);
        return;
    case SlotOf(kUserZeroCross):
        InvalidatePoints();
        m_loopSize = 0;
        CommonTail(false, false);
        return;
    case SlotOf(kLoopShiftIndex): {
        const int32_t index = m_loopShiftIndex < 0 ? 0 : m_loopShiftIndex;
        // Sizes 0 and 1 mean not computed and no shift, so there is no usable length yet. Setting
        // the size to 0 makes PrepareCall compute it together with the offset for the new index.
        if (static_cast<uint32_t>(m_loopSize) <= 2u) {
            m_loopSize = 0;
            m_shiftOffset = 0;
        } else {
            // The index is held at the last position that fits. With a loop of 400 bytes and a
            // highest index of 3, an index of 5 gives 1200 bytes.
            m_shiftOffset = (index < m_maxShiftIndex ? index : m_maxShiftIndex) * m_loopSize;
            // The cached loop points contain the old offset, so they are dropped and LoopWindow
            // builds them again at the next crossing.
            m_userLoopStart = m_userLoopEnd = -1;
            m_sampleWindowValid = false;
        }
        return;
    }
    case SlotOf(kStartShift):
        m_shiftStreams = streaming;
        m_userStart = -1;
        // The shift's own value is read at the next note start. Without this flag StartNote would
        // reuse a start point holding the old shift.
        m_samplePointsValid = false;
        m_sampleWindowValid = false;
        return;
    case SlotOf(kPositionMode): OnPositionModePin(); return;
    case SlotOf(kStatusMode):
        // A new mode begins from a low output, whatever level the previous mode left there.
        SendStatusValue(0, m_clock);
        return;
    case SlotOf(kLoopSizeOverride):
        // An infinite or NaN pin value counts as 0, which switches the override off.
        m_override10 = FiniteOrZero(current() * 10.0f);
        m_loopSize = 0;
        m_userLoopEnd = -1;
        m_sampleWindowValid = false;
        return;
    case SlotOf(kJump):
        if (streaming) return;
        {
            const float target = current();
            // The sign test also refuses -0.0. A refused value leaves a jump that is already
            // pending in place, and a new valid target replaces it.
            if (!std::signbit(target) && std::isfinite(target)) m_jumpTarget = target;
        }
        return;
    // Out, Playback Mod Accuracy, Stereo Mode, Wave Quality, the indicator,
    // Count Mode Wrap and Status/Loop Output choose the variant again.
    default:
        CommonTail(false, false);
        return;
    }
}

void Module::TakeSlot(const sample::SampleSlot& slot) {
    // The shift has to be set before the points, because the conversion from address to element
    // below uses it. m_frames must already hold this slot's length, as the clamp and the
    // percentage scale depend on it.
    m_elementShift = sample::ElementShift(slot.mode_bits);
    // Points as element indexes, clamped into the data whatever the record says.
    auto element = [&](uint32_t address) {
        return ClampInt(sample::ElementIndex(address, slot.data, m_elementShift), 0, m_frames);
    };
    m_slotStart = element(slot.start);
    m_slotEnd = element(slot.end);
    m_slotLoopStart = element(slot.loop_start);
    m_slotLoopEnd = element(slot.loop_end);
    m_slotPlayMode = sample::PlayMode(slot.mode_bits);
    m_slotZeroCross = sample::ZeroCross(slot.mode_bits);
    m_slotAlternate = sample::AlternateByte(slot.mode_bits);
    m_slotLoopFraction = slot.loop_fraction;
    m_framesTenth = static_cast<double>(m_frames) * 0.1;
}

// Copies the loop fraction, play mode and alternate mask of the active source into the members the
// engine plays from. Both sources keep their own copies, so switching back and forth loses
// nothing.
void Module::ApplyParameters() {
    if (UserMode()) {
        m_activeLoopFraction = m_userLoopFraction;
        m_activePlayMode = m_userPlayMode;
        m_alternateMask = m_userAlternate;
    } else {
        m_activeLoopFraction = m_slotLoopFraction;
        m_activePlayMode = static_cast<int32_t>(m_slotPlayMode);
        m_alternateMask = m_slotAlternate;
    }
}

// Sum(L+R) of a stereo slot reads both channels from channel 1's position.
Module::Process Module::ChosenVariant(RateMode mode) {
    // Sum on a mono slot has no second channel to add, so it plays through the ordinary
    // one-channel variants.
    const bool sum = m_stereoMode == 2 && m_channel2Offset != 0;
    Process chosen;
    if (m_is16) {
        chosen = sum ? VariantFor<PlayExactSum16, PlayLowSum16, PlayHighSum16>(mode)
                     : VariantFor<PlayExact16, PlayLow16, PlayHigh16>(mode);
    } else {
        chosen = sum ? VariantFor<PlayExactSumFloat, PlayLowSumFloat, PlayHighSumFloat>(mode)
                     : VariantFor<PlayExactFloat, PlayLowFloat, PlayHighFloat>(mode);
    }
    if (sum) m_view.readOffset = 0;
    return chosen;
}

// ---------------------------------------------------------------- status and indicator

void Module::SendNoteStartStatus(bool inLoop) {
    // Nothing is sent unless the wrap count has moved since the last status, so a note start shows
    // up here only through a changed count.
    if (m_statusMode == kStatusOff || m_wrapCount == m_wrapCountSent) return;
    m_wrapCountSent = m_wrapCount;
    switch (m_statusMode) {
    case kGateRetrigger:
        // If the output is already high, a second 1 would show no edge. It goes low for one sample
        // and then high again.
        if (m_statusValue == 1) {
            SendStatusValue(0, m_clock);
            SendStatusValue(1, m_clock + 1);
        } else {
            SendStatusValue(1, m_clock);
        }
        break;
    case kPulseTrigger:
        SendStatusValue(1, m_clock);
        SendStatusValue(0, m_clock + 1);
        break;
    case kCount:
        // A note that starts inside its loop begins counting at zero. StartNote has set the value
        // to 1 for this first pass, and the first wrap then sends 2 if the mask is not 0.
        if (inLoop) m_wrapCount = m_wrapCountSent = 0;
        SendStatusValue(m_statusValue, m_clock);
        break;
    default: break;
    }
}

void Module::SendLoopStatus() {
    switch (m_statusMode) {
    case kGateRetrigger:
        SendStatusValue(0, m_clock);
        SendStatusValue(1, m_clock + 1);
        break;
    case kPulseTrigger:
        SendStatusValue(1, m_clock);
        SendStatusValue(0, m_clock + 1);
        break;
    // With the "4" entry the mask is 3, so wraps 1, 2, 3, 4 and 5 send 2, 3, 4, 1 and 2.
    case kCount: SendStatusValue(static_cast<int16_t>((m_wrapCount & m_countWrap) + 1), m_clock); break;
    default: break;
    }
}

// The position's byte offset in the data's length, 0 to 10.
float Module::IndicatorValue() const {
    // Multiplied, not shifted: a backward note ends with the position below 0.
    const int64_t elementBytes = int64_t{1} << m_elementShift;
    // The 64-bit product cannot overflow for a 32-bit position. At element 250 of 1000 with 4-byte
    // elements, this is 1000 of 4000 bytes and the result is 2.5.
    const int64_t at = static_cast<int64_t>(m_voice.position) * elementBytes;
    const int64_t all = static_cast<int64_t>(m_frames) * elementBytes;
    return static_cast<float>(static_cast<long double>(at) / static_cast<long double>(all) * 10.0L);
}

// ---------------------------------------------------------------- note windows

void Module::ComputeSamplePoints() {
    const int32_t shifted = ClampInt(static_cast<int32_t>(static_cast<int64_t>(m_slotStart) + m_startShift), 0, Last());
    m_sampleStart = SnapBackward(shifted);
    // The slot's end lies one past the last element, so 1 is taken off after snapping: without
    // snapping, an end of 1000 becomes 999.
    m_sampleEnd = SnapForward(m_slotEnd) - 1;
    m_sampleLoopStart = SnapBackward(m_slotLoopStart);
    m_sampleLoopLower = m_sampleLoopStart;
    // An override replaces the slot's loop end with the loop start plus the override length.
    // m_loopSize must be computed by then, which PrepareCall sees to.
    const int64_t loopEnd = m_override10 != 0.0f ? static_cast<int64_t>(m_slotLoopStart) + Elements(m_loopSize)
                                               : m_slotLoopEnd;
    m_sampleLoopEnd = SnapForward(static_cast<int32_t>(loopEnd > m_frames ? m_frames : loopEnd));
    m_sampleLoopUpper = m_sampleLoopEnd;
    // While the shift pin streams, the points are left marked as invalid, so every note start
    // computes them with the shift of its own moment.
    m_samplePointsValid = !m_shiftStreams;
}

int32_t Module::UserStart(int32_t offset) {
    // The pin's sign is ignored, but the shift's sign counts. With 1000 frames, a pin value of 2.5
    // and a shift of 50 elements, the start is 300 before snapping.
    if (m_userStart == -1) {
        const int64_t start = static_cast<int64_t>(ElementOf(std::fabs(m_userStartIn[offset]))) + m_startShift;
        m_userStart = SnapBackward(ClampInt(start, 0, Last()));
    }
    return m_userStart;
}

int32_t Module::UserEnd(int32_t offset) {
    // EndElement returns at least 1, so taking 1 off still leaves a valid index. A pin value of 10
    // with 1000 frames gives 999.
    if (m_userEnd == -1) m_userEnd = SnapForward(EndElement(ElementOf(std::fabs(m_userEndIn[offset])))) - 1;
    return m_userEnd;
}

int32_t Module::NoteLoopStart(int32_t offset) const {
    // The loop shift is left out: a note start compares its start point with the unshifted loop,
    // and LoopWindow adds the shift once the loop is entered.
    return SnapBackward(ClampInt(ElementOf(std::fabs(m_userLoopStartIn[offset])), 0, Last()));
}

int32_t Module::NoteLoopEnd(int32_t offset) const {
    const int64_t end = m_override10 != 0.0f ? static_cast<int64_t>(ElementOf(std::fabs(m_userLoopStartIn[offset]))) +
                                                   Elements(m_loopSize)
                                             : ElementOf(std::fabs(m_userLoopEndIn[offset]));
    return SnapForward(EndElement(static_cast<int32_t>(end > m_frames ? m_frames : end)));
}

// Picks the start position and first window from the play direction, the play mode and the source.
// A looping note that starts away from its loop gets a window ending where the loop begins, and
// LoopWindow supplies the loop itself at the crossing. A note that starts exactly at the loop gets
// the loop as its window at once.
NoteStart Module::StartNote(int32_t offset) {
    // Count shows 0 while the note is still on its way to the loop; starting inside the loop
    // changes it to 1 further down.
    if (m_statusMode == kCount) m_statusValue = 0;
    // The shift is read before any start point is computed, because both ComputeSamplePoints and
    // UserStart add it.
    m_startShift = ElementOf(m_startShiftIn[offset]);

    // The sign bit decides, so a rate of -0.0 starts a backward note.
    const bool forward = !std::signbit(m_voice.signedRate);
    const bool looping = m_activePlayMode != kPlayEnd;
    // Where the note starts and its window; it starts before its loop when
    // the window ends at the loop rather than spanning it.
    int32_t position = 0;
    int32_t lower = m_voice.window.lower;
    int32_t upper = m_voice.window.upper;
    bool beforeLoop = false;
    bool inLoop = false;
    if (!UserMode()) {
        if (!m_samplePointsValid) ComputeSamplePoints();
        if (forward) {
            position = lower = m_sampleStart;
            if (!looping) {
                upper = m_sampleEnd;
            } else if (m_sampleLoopStart != m_sampleStart) {
                upper = m_sampleLoopStart;
                beforeLoop = true;
                // Forces LoopWindow to build the loop at the coming crossing, with the current
                // shift and override.
                m_sampleWindowValid = false;
            } else {
                upper = m_sampleLoopEnd;
                inLoop = true;
            }
        } else {
            upper = m_sampleEnd;
            position = m_sampleEnd - 1;
            if (!looping) {
                lower = m_sampleStart;
            } else if (m_sampleLoopEnd != m_sampleEnd) {
                // A backward note runs down towards its loop, so the loop's end is the bound it
                // meets first.
                lower = m_sampleLoopEnd;
                beforeLoop = true;
                m_sampleWindowValid = false;
            } else {
                lower = m_sampleLoopStart;
                inLoop = true;
            }
        }
    } else {
        if (m_shiftStreams) m_userStart = -1;
        if (forward) {
            position = lower = UserStart(offset);
            if (!looping) {
                upper = UserEnd(offset);
                // An end at or before the start would leave nothing to play, so the note runs to
                // the last element. The end is forgotten and worked out again at its next use.
                if (m_userEnd <= m_userStart) {
                    upper = Last();
                    m_userEnd = -1;
                }
            } else {
                const int32_t loopStart = NoteLoopStart(offset);
                const int32_t loopEnd = m_userLoopEnd != -1 ? m_userLoopEnd : NoteLoopEnd(offset);
                if (loopStart != m_userStart) {
                    upper = loopStart;
                    beforeLoop = true;
                } else {
                    // If the loop's end is not after the start, the loop takes the rest of the
                    // data.
                    upper = m_userStart >= loopEnd ? m_frames : loopEnd;
                    inLoop = true;
                }
            }
        } else {
            position = upper = UserEnd(offset);
            if (!looping) {
                lower = UserStart(offset);
                if (m_userStart > upper) {
                    lower = 0;
                    m_userStart = -1;
                }
            } else {
                const int32_t loopEnd = NoteLoopEnd(offset);
                if (loopEnd != m_userEnd) {
                    lower = loopEnd;
                    beforeLoop = true;
                } else {
                    int32_t loopStart = m_userLoopStart;
                    if (loopStart == -1) {
                        const int64_t at = static_cast<int64_t>(ElementOf(std::fabs(m_userLoopStartIn[offset]))) +
                                           Elements(m_shiftOffset);
                        loopStart = SnapBackward(ClampInt(at, 0, Last()));
                    }
                    lower = loopStart > upper ? 0 : loopStart;
                    inLoop = true;
                }
            }
        }
        // The loop points used above are for the note start only. Dropping them makes LoopWindow
        // compute the repeated loop from the pins.
        m_userLoopStart = m_userLoopEnd = -1;
        ForgetStreamingUserPoints();
    }
    // A reverse note never starts before the first element.
    if (position < 0) position = 0;
    // This must come before the call below, because Count mode sends the stored value as it is.
    if (inLoop && m_statusMode == kCount) m_statusValue = 1;
    SendNoteStartStatus(inLoop);
    return {position, {lower, upper}, beforeLoop};
}

// Moves only the bound the note is heading for, from the loop's edge to the sample's, so a
// released note plays out past the loop. The bound behind it stays.
NoteWindow Module::ReleaseBound(int32_t offset) {
    const bool forward = MovesForward();
    NoteWindow window = m_voice.window;
    if (!UserMode()) {
        if (forward) window.upper = m_sampleEnd;
        else window.lower = m_sampleStart;
        return window;
    }
    if (forward) {
        const int32_t end = UserEnd(offset);
        // A note already past the User end has no way to reach it, so it plays on to the last
        // element. The backward case below falls back to 0 in the same way.
        if (m_voice.position > end) {
            m_userEnd = -1;
            window.upper = Last();
        } else {
            window.upper = end;
        }
        ForgetStreamingUserPoints();
        return window;
    }
    // A streaming shift is read at the release itself instead of using the value from the note
    // start.
    if (m_userStart == -1 || m_shiftStreams) {
        const int64_t start = static_cast<int64_t>(ElementOf(std::fabs(m_userStartIn[offset]))) +
                              ElementOf(m_startShiftIn[offset]);
        m_userStart = SnapBackward(ClampInt(start, 0, Last()));
    }
    if (m_voice.position < m_userStart) {
        m_userStart = -1;
        window.lower = 0;
    } else {
        window.lower = m_userStart;
    }
    ForgetStreamingUserPoints();
    return window;
}

// Gives the window the note repeats from here on; k is the sample in the pin buffers at which the
// crossing happens. Points from static pins are computed once and reused at later crossings, while
// streaming ones are read each time, so a modulated loop moves from pass to pass.
Window Module::LoopWindow(int32_t k) {
    Window loop = m_voice.RunWindow(m_activeLoopFraction);
    const int32_t shift = Elements(m_shiftOffset);
    if (!UserMode()) {
        if (!m_sampleWindowValid) {
            m_sampleWindowValid = true;
            const int64_t low = static_cast<int64_t>(m_sampleLoopStart) + shift;
            m_sampleLoopLower = SnapBackward(static_cast<int32_t>(low >= m_frames ? Last() : low));
            // The override is measured from the lower point after shifting and snapping, so the
            // shift is already in it. The slot's own end needs the shift added.
            int64_t high = m_override10 != 0.0f ? static_cast<int64_t>(m_sampleLoopLower) + Elements(m_loopSize)
                                                : static_cast<int64_t>(m_sampleLoopEnd) + shift;
            if (high > m_frames) high = m_frames;
            // If both points coincide, the forward search starts one element later, so that it
            // cannot stop on the lower point and leave an empty loop.
            const int32_t from = static_cast<int32_t>(high) == m_sampleLoopLower && m_snapZeroCross
                                     ? m_sampleLoopLower + 1
                                     : static_cast<int32_t>(high);
            m_sampleLoopUpper = SnapForward(from);
        }
        loop.lower = m_sampleLoopLower;
        loop.upper = m_sampleLoopUpper;
        return loop;
    }
    if (m_fractionStreams) {
        m_userLoopFraction = LoopFractionOf(m_userLoopFractionIn[k], true);
        loop.loopFraction = m_userLoopFraction;
    }
    int32_t loopStart = m_userLoopStart;
    if (loopStart == -1) {
        const int64_t at = static_cast<int64_t>(ElementOf(m_userLoopStartIn[k])) + shift;
        loopStart = SnapBackward(ClampInt(at, 0, Last()));
        // A streaming start stays at -1 and is read again at the next crossing. The loop end is
        // treated likewise.
        if (!m_loopStartStreams) m_userLoopStart = loopStart;
    }
    int32_t loopEnd = m_userLoopEnd;
    if (loopEnd == -1) {
        const int64_t at = m_override10 != 0.0f ? static_cast<int64_t>(loopStart) + Elements(m_loopSize)
                                              : static_cast<int64_t>(ElementOf(m_userLoopEndIn[k])) + shift;
        const int32_t end = EndElement(ClampInt(at, 0, m_frames));
        loopEnd = SnapForward(end == loopStart && m_snapZeroCross ? end + 1 : end);
        if (!m_loopEndStreams) m_userLoopEnd = loopEnd;
    }
    // Crossed pins still give an ordered window: a start of 800 and an end of 200 loop from 200 to
    // 800.
    loop.lower = loopStart < loopEnd ? loopStart : loopEnd;
    loop.upper = loopStart < loopEnd ? loopEnd : loopStart;
    return loop;
}

NoteStart Module::JumpToTarget(int32_t offset) {
    // The jump lands inside the data whatever the target.
    NoteStart jump{ClampInt(ElementOf(m_jumpTarget), 0, Last()), m_voice.window, false};
    // The target is cleared as it is used, so one pin change causes one jump.
    m_jumpTarget = kNoJump;
    // The window is kept if the target lies inside it. Otherwise the bound is first widened to the
    // sample's or User end, and to the last element if the target is beyond that too. The lower
    // bound is handled the same way, down to 0.
    if (jump.position >= jump.window.upper) {
        jump.window.upper = UserMode() ? UserEnd(offset) : m_sampleEnd;
        if (jump.position >= jump.window.upper) jump.window.upper = Last();
    }
    if (jump.position <= jump.window.lower) {
        if (UserMode() && m_shiftStreams) m_userStart = -1;
        jump.window.lower = UserMode() ? UserStart(offset) : m_sampleStart;
        if (jump.window.lower >= jump.position) jump.window.lower = 0;
    }
    if (UserMode()) ForgetStreamingUserPoints();
    return jump;
}

// Works out the loop's length in bytes and how far the Loop Shift Index can move it. The length
// comes from the override if there is one, and otherwise from the User pins or the slot. With
// neither an override nor an index above 0, the size is just marked as done.
void Module::ComputeLoopSize() {
    if (m_override10 != 0.0f) {
        int32_t n = SaturatingTruncate(m_override10);
        // An override below one element still means a loop of one element, since 0 would read as
        // not computed.
        if (n == 0) n = 1;
        n = ClampInt(n, 1, m_frames > 0 ? m_frames : 1);
        m_loopSize = n << m_elementShift;
        m_loopSpan = m_frames << m_elementShift;
    } else if (m_loopShiftIndex <= 0) {
        m_shiftOffset = 0;
        // 1 marks the size as computed with no shift, so PrepareCall does not come back here until
        // a handler sets it to 0.
        m_loopSize = 1;
        return;
    } else {
        m_userLoopStart = m_userLoopEnd = -1;
        m_sampleWindowValid = false;
        int32_t lo, hi;
        if (UserMode()) {
            // The two pins may be in either order; the smaller one becomes the lower point. They
            // are rounded and snapped much as LoopWindow does, so that one shift step matches the
            // loop's length.
            const int32_t a = SaturatingRound(m_framesTenth * m_userLoopEndValue);
            const int32_t b = SaturatingRound(m_framesTenth * m_userLoopStartValue);
            lo = ClampInt(a < b ? a : b, 0, Last());
            hi = a < b ? b : a;
            hi = hi < 0 ? 1 : (hi > m_frames ? m_frames : hi);
            if (m_snapZeroCross) {
                lo = SnapBackward(lo);
                hi = SnapForward(hi == lo ? hi + 1 : hi);
            }
        } else {
            lo = SnapBackward(m_slotLoopStart);
            hi = SnapForward(m_slotLoopEnd);
        }
        m_loopSize = (hi > lo ? hi - lo : lo - hi) << m_elementShift;
        m_loopSpan = (m_frames - lo) << m_elementShift;
    }
    if (m_loopSize <= 0) {
        // A loop of no length cannot be shifted.
        m_loopSize = 1;
        m_shiftOffset = 0;
        m_maxShiftIndex = 0;
        return;
    }
    // Counts the further whole loops that fit behind the first. A loop from 200 to 300 in 1000
    // elements has a size of 100 and a span of 800, so the highest index is 7 and that loop ends
    // exactly at 1000.
    m_maxShiftIndex = m_loopSpan / m_loopSize - 1;
    if (m_maxShiftIndex < 0) m_maxShiftIndex = 0;
    const int32_t index = m_loopShiftIndex < 0 ? 0 : m_loopShiftIndex;
    m_shiftOffset = (index < m_maxShiftIndex ? index : m_maxShiftIndex) * m_loopSize;
}

constexpr SEModuleFacts kFacts = {"QV_Reelvox_KRV2", "Reelvox_KRV2_QV2008",
                                  "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90", SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
