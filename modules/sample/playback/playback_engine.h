// The playback engine of the sample players: one note at a time from a slot's
// memory under a gate. It holds the voice (voice.h), the gate state machine
// and the process functions that the players install: the playing variants,
// one per rate mode, sample format and channel layout, the silence process
// and the gate splitter.
//
// A player derives from PlaybackEngine<Player> and supplies the engine's
// hooks. The window hooks return what the player decides and the engine
// applies it to the voice: StartNote (where a note starts and its window),
// ReleaseBound (the window once the gate falls), LoopWindow (the window and
// loop fraction after a wrap), JumpToTarget (where a jump lands). Others say
// what it takes from a slot, its variants, the indicator value and its output
// buffers; the hooks defined here are the defaults for a player that has no
// such feature. The engine handles the pins every player has alike: the link,
// "Sample #", the rate, root and gate inputs, "Active" and the indicator's
// "Sample Position Mode", for the player members of those names. Its policy
// constants say where its engine differs:
//   kLinkBitsAtOpen      the link bits its slot reader keeps before the first link event
//   kCountsWraps         wraps count in m_wrapCount
//   kPlacesAfterEnd      an End wrap still places the voice in the window
//   kOscStartsAsPlaying  a note started in Osc mode begins in Playing
//   kHighTestsBothBounds the High runs test both bounds after every sample
//   kSilenceLayout       the outputs PlaySilence writes
//   kExactLow, kExactHigh  the exact-copy window of the rate magnitude
//   kIndicatorKeepsPhase the indicator's next refresh counts from the last one due, not from the clock
//   kIndicatorAtSleep    the indicator is rewritten when silence sends the module to sleep
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "float_to_int.h"
#include "sample_runs.h"
#include "se_gate_sample.h"
#include "slot_reader.h"
#include "voice.h"
#include "se_module.h"
#include "se_sleep_countdown.h"

namespace playback {

enum GateState : int32_t {
    Idle = 0,
    Playing = 1,
    Released = 2,
    Ended = 3,  // the states 3, 4 and 5 carry the play mode's numbers: a wrap sets the mode
    LoopPoint = 4,
    OscPlaying = 5,
    OscReleased = 6,
};

enum PlayMode : int32_t {
    kPlayEnd = 3,
    kPlayLoopRelease = 4,
    kPlayOsc = 5,
};

// The gate-rise clock a player keeps before the gate has first risen.
constexpr uint32_t kNoGateRiseYet = 0xFFFFFFFFu;

enum class RateMode {
    Exact,  // one element per output sample, copied
    Low,    // interpolated, the rate taken once per process call
    High,   // interpolated, the rate taken per sample
};

template <RateMode M, class Format, Layout L>
struct Variant {
    static constexpr RateMode kMode = M;
    using SampleFormat = Format;
    static constexpr Layout kLayout = L;
};

// A pin value that is not finite counts as 0.
inline float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// A rate from float operands: the product is formed in extended precision
// and kept as a double.
inline double RateProduct(long double a, long double b, long double c) { return static_cast<double>(a * b * c); }

// What a player decides at a note's start: where it starts and in which
// window, and whether it starts before its loop (an Alternate loop must then
// not reverse the voice when it first reaches the loop).
struct NoteStart {
    int32_t position;
    NoteWindow window;
    bool beforeLoop;
};

// The exact-ratio decision's evaluation: |rate| as a float32, taken as exactly
// 1.0 strictly inside (low, high).
inline float ExactRatioOf(double absRate, double low, double high) {
    const float ratio = static_cast<float>(absRate);
    const double asDouble = ratio;
    return (asDouble > low && asDouble < high) ? 1.0f : ratio;
}

template <class Player>
class PlaybackEngine : public SEModule<Player> {
public:
    using SEModule<Player>::SEModule;
    using Process = void (PlaybackEngine::*)(int32_t, int32_t);

    // One playing variant: the state machine, then runs until the call's end.
    template <class V>
    void Play(int32_t offset, int32_t count);
    // Zeros and, once the countdown has run out, sleep requests.
    void PlaySilence(int32_t offset, int32_t count);
    // Cuts the call at the gate's edges and runs m_splitTarget on each piece.
    void SplitAtGateEdges(int32_t offset, int32_t count);

protected:
    Player& self() { return static_cast<Player&>(*this); }

    // ---- hooks (defaults: the feature is absent) ----
    void ClearClockLatch() {}
    void PrepareCall() {}
    void ReleaseStatus() {}
    void StatusStep() {}
    void LoopPointLowStatus() {}
    // The loop after a wrap at `crossing`: the window and the loop fraction in force.
    Window LoopWindow(int32_t) const { return m_voice.RunWindow(m_activeLoopFraction); }
    bool JumpPending() const { return false; }
    // Where a pending jump lands, and the window it plays on in.
    NoteStart JumpToTarget(int32_t) const { return {m_voice.position, m_voice.window, false}; }
    void SlotReadBegins() {}
    void TakeSlot(const sample::SampleSlot&) {}
    void PrepareTail() {}
    void ChooseChannel() {}
    // Low variants: the rate at the start of a call; the step magnitude to use.
    uint64_t LowStepForCall(int32_t offset) {
        if (m_rateReads != 0) {
            m_voice.SetRate(RateProduct(self().RateBuffer()[offset] * 10.0L, m_root10, m_rateFactor));
            if (m_rateReads == 1) m_rateReads = 0;
        }
        return m_voice.step;
    }
    bool MovesForward() const { return m_voice.MovesForward(); }
    double HighRateAt(int32_t offset) {
        return SanitisedRate(RateProduct(self().RateBuffer()[offset] * 10.0L, m_root10, m_rateFactor));
    }

    // Ends every call of a variant that has no slot to play, or that found
    // the gate asking for silence: zeros, and a sleep request once a block's
    // worth of silence has passed while the gate is static.
    template <class V>
    void SilenceTail(int32_t offset, int32_t count);

    // The gate state machine at the start of a run; true when the run plays.
    bool GateStep(int32_t offset);
    // A note starts where the player's StartNote says, with no wrap counted yet.
    void BeginNote(int32_t offset);

    // After a run crossed a bound (the loop fraction already applied where
    // the variant uses it): counts the wrap, enters the play mode's state,
    // reflects an Alternate loop and places the voice in the next window.
    void Wrap(RateMode mode, bool crossedForward, int32_t crossingOffset);

    // The audio outputs' status, on every output the player has.
    void SendOutputStatus(int32_t status) {
        for (SEPin* pin : m_outputPins)
            if (pin != nullptr) pin->SendStatus(m_clock, status);
    }

    // The exact-ratio decision after a pin event, on the rate magnitude
    // `magnitude`: a rate just recomputed admits copying on a fresh note only
    // (the gate idle, or risen at this very clock, `gateRiseClock`), a static
    // gate rise only when no note holds a fraction; a loop that needs its
    // fraction never copies. Player::kExactLow and kExactHigh bound the window.
    void DecideExactRatio(double magnitude, bool rateChanged, bool gateRose, uint32_t gateRiseClock) {
        const float evaluated = ExactRatioOf(magnitude, Player::kExactLow, Player::kExactHigh);
        if (rateChanged) m_exactRatio = (m_gateState == Idle || gateRiseClock == m_clock) ? evaluated : 0.0f;
        if (gateRose)
            m_exactRatio =
                (m_gateState == Idle || m_gateState == Released || m_gateState == OscReleased) ? evaluated : 0.0f;
        if (m_activePlayMode != kPlayEnd && m_activeLoopFraction != 0) m_exactRatio = 0.0f;
    }

    // The rate mode of the variant to install: a streaming rate plays Low or
    // High by the accuracy pin (0 Low), a static one copies while the exact
    // ratio is exactly 1.0.
    RateMode ChosenRateMode(bool rateStreams, int16_t accuracy) const {
        if (rateStreams) return accuracy == 0 ? RateMode::Low : RateMode::High;
        return m_exactRatio == 1.0f ? RateMode::Exact : RateMode::Low;
    }
    template <class Exact, class Low, class High>
    static Process VariantFor(RateMode mode) {
        if (mode == RateMode::Exact) return &PlaybackEngine::Play<Exact>;
        if (mode == RateMode::Low) return &PlaybackEngine::Play<Low>;
        return &PlaybackEngine::Play<High>;
    }
    // Installs a playing variant, behind the gate splitter while the gate streams.
    void InstallPlaying(Process variant, bool gateStreams) {
        if (gateStreams) {
            m_splitTarget = variant;
            this->ChooseProcessFunction(&PlaybackEngine::SplitAtGateEdges);
        } else {
            this->ChooseProcessFunction(variant);
        }
    }

    // ---- the pins every player has ----
    void OnLinkPin(SEPin& pin) {
        if (m_reader.TakeLink(sample::CurrentLinkBits(pin))) ReadSlot();
    }
    void OnSampleNumberPin() {
        if (m_reader.IndexChanged(self().m_sampleNumber)) ReadSlot();
    }
    void OnRatePin(SEPin& pin, bool streaming) {
        m_rateReads = streaming ? 2 : 1;
        m_rateStreams = streaming;
        if (!streaming) m_rate10 = FiniteOrZero(pin.CurrentSample() * 10.0f);
        CommonTail(true, false);
    }
    void OnRootPin(SEPin& pin) {
        m_root10 = FiniteOrZero(pin.CurrentSample() * 10.0f);
        CommonTail(true, false);
    }
    void OnGatePin(SEPin& pin, bool streaming);
    void OnActivePin() {
        if (self().m_active == 0) GoSilent();
        else CommonTail(false, false);
    }
    void OnPositionModePin();

    // The slot of "Sample #" read again: no table keeps what plays, an index
    // out of range silences, anything else ends the note and takes the slot.
    void ReadSlot();
    // What every pin event that may change the variant ends with: the rate,
    // the exact-ratio decision, the sleep countdown and the variant to run.
    void CommonTail(bool rateChanged, bool gateRose);
    // Ends the note and plays silence.
    void GoSilent() {
        m_gateState = Idle;
        SendOutputStatus(PS_ONE_CHANGE);
        this->ChooseProcessFunction(&PlaybackEngine::PlaySilence);
    }
    // Nothing plays through copied fields of a slot the server has emptied or reloaded.
    bool SlotLive() const { return m_reader.KeptSerial() != -1 && m_reader.LiveSerial() == m_reader.KeptSerial(); }
    int32_t Last() const { return m_frames - 1; }

    // ---- the position indicator ----
    void RefreshIndicatorIfDue() {
        if (self().m_positionMode <= 0 || m_clock < m_indicatorNext) return;
        m_indicatorNext = (Player::kIndicatorKeepsPhase ? m_indicatorNext : m_clock) + m_indicatorPeriod;
        WriteIndicator(self().IndicatorValue());
    }
    void RefreshIndicatorAtSleep() {
        if (Player::kIndicatorAtSleep && self().m_positionMode > 0) WriteIndicator(self().IndicatorValue());
    }
    // A value outside 0 to 10 shows as 0.
    void WriteIndicator(float value) {
        if (!(value >= 0.0f && value <= 10.0f)) value = 0.0f;
        FillIndicator(value);
    }
    // Fills the indicator output's current block with one value and reports it.
    void FillIndicator(float value) {
        float* indicator = self().m_indicatorOut;
        // The host's buffer holds its current block; the size at open may be larger.
        if (indicator != nullptr) {
            const int32_t length = this->CurrentBlockSize();
            for (int32_t k = 0; k < length; ++k) indicator[k] = value;
        }
        if (m_indicatorPin != nullptr) m_indicatorPin->SendStatus(m_clock, PS_ONE_CHANGE);
    }

    // ---- voice ----
    Voice m_voice;
    int32_t m_gateState = Idle;
    float m_exactRatio = 0.0f;
    uint32_t m_activeLoopFraction = 0;
    int32_t m_activePlayMode = kPlayEnd;
    uint32_t m_alternateMask = 0;
    int32_t m_alternateArmed = -1;
    int16_t m_wrapCount = -1;
    int16_t m_wrapCountSent = -2;
    float m_gateLevel = 0.0f;
    float m_gateLast = -1.0f;
    uint32_t m_clock = 0;
    int32_t m_rateReads = 0;
    SESleepCountdown m_sleep;  // restarts from the block size at open
    bool m_sleepAllowed = true;
    Process m_splitTarget = nullptr;

    // ---- what the variants read ----
    SampleView m_view;       // the slot's memory and the channel read
    float m_rate10 = 1.0f;   // Playback Rate x 10, held while static
    float m_root10 = 1.0f;   // Root Pitch Adjust x 10
    float m_rateFactor = 1.0f;
    int m_openRounding = FE_TONEAREST;  // the rounding mode in force when the module opened

    // ---- the slot ----
    sample::SlotReader m_reader{Player::kLinkBitsAtOpen};
    int32_t m_frames = 0;
    int32_t m_is16 = 0;
    int32_t m_channel2Offset = 0;

    // ---- pin state ----
    bool m_gateStreams = false;
    bool m_rateStreams = false;
    uint32_t m_gateRiseClock = kNoGateRiseYet;
    SEPin* m_outputPins[2] = {};  // the audio outputs; the second is null on a one-output player
    SEPin* m_indicatorPin = nullptr;
    uint32_t m_indicatorNext = 0;
    uint32_t m_indicatorPeriod = 0;
};

template <class Player>
void PlaybackEngine<Player>::OnGatePin(SEPin& pin, bool streaming) {
    m_gateLevel = pin.CurrentSample();
    if (streaming) {
        m_gateStreams = true;
        CommonTail(false, false);
        return;
    }
    m_gateStreams = false;
    m_gateLast = m_gateLevel;
    if (m_gateLevel > 0.0f) {
        m_gateRiseClock = m_clock;
        CommonTail(false, true);
    } else {
        m_sleepAllowed = true;
    }
}

template <class Player>
void PlaybackEngine<Player>::OnPositionModePin() {
    const int16_t mode = self().m_positionMode;
    if (mode <= 0) {
        FillIndicator(0.0f);
    } else {
        m_indicatorNext = m_clock;
        m_indicatorPeriod = static_cast<uint32_t>(SaturatingTruncate(this->CurrentSampleRate() / mode));
    }
}

template <class Player>
void PlaybackEngine<Player>::ReadSlot() {
    Player& player = self();
    player.SlotReadBegins();
    const sample::SlotState state = m_reader.Read(player.m_sampleNumber);
    if (state == sample::SlotState::NoTable) {
        CommonTail(false, false);
        return;
    }
    if (state == sample::SlotState::OutOfRange) {
        GoSilent();
        return;
    }
    m_gateState = Idle;
    m_frames = 0;
    m_view = SampleView{};
    if (state == sample::SlotState::Loaded) {
        const sample::SampleSlot& slot = *m_reader.Record();
        m_frames = slot.frames > 0 ? slot.frames : 0;
        m_is16 = static_cast<int32_t>(sample::Int16Data(slot.mode_bits));
        m_channel2Offset = slot.channel2_offset;
        m_rateFactor = FiniteOrZero(slot.rate_factor);
        m_view.data = sample::AddressToPointer<void>(slot.data);
        m_view.frames = m_frames;
        m_view.channel2 = m_channel2Offset;
        player.TakeSlot(slot);
    }
    player.SlotTaken();
    CommonTail(true, false);
}

template <class Player>
void PlaybackEngine<Player>::CommonTail(bool rateChanged, bool gateRose) {
    Player& player = self();
    player.PrepareTail();
    if (rateChanged) m_voice.SetRate(RateProduct(m_rate10, m_root10, m_rateFactor));
    DecideExactRatio(player.TailRateMagnitude(), rateChanged, gateRose, m_gateRiseClock);
    m_sleepAllowed = !m_gateStreams;
    m_sleep.Restart();
    if (m_reader.KeptSerial() == -1 || m_frames <= 0) {
        this->ChooseProcessFunction(&PlaybackEngine::PlaySilence);
        return;
    }
    player.ChooseChannel();
    if (player.m_active == 0) return;
    InstallPlaying(player.ChosenVariant(ChosenRateMode(m_rateStreams, player.m_accuracy)), m_gateStreams);
}

template <class Player>
template <class V>
void PlaybackEngine<Player>::Play(int32_t offset, int32_t count) {
    using Format = typename V::SampleFormat;
    constexpr Layout L = V::kLayout;
    Player& player = self();
    player.ClearClockLatch();
    player.RefreshIndicatorIfDue();
    if (!player.SlotLive()) {
        SilenceTail<V>(offset, count);
        return;
    }
    player.PrepareCall();
    uint64_t lowStep = m_voice.step;
    if constexpr (V::kMode == RateMode::Low) lowStep = player.LowStepForCall(offset);

    while (count > 0) {
        if constexpr (V::kMode == RateMode::High) m_voice.signedRate = player.HighRateAt(offset);
        if (!GateStep(offset)) {
            SilenceTail<V>(offset, count);
            return;
        }
        if (player.JumpPending()) {
            const NoteStart jump = player.JumpToTarget(offset);
            m_voice.PlaceAt(jump.position, jump.window);
        }

        const bool forward = player.MovesForward();
        const Window window = m_voice.RunWindow(m_activeLoopFraction);
        const RunOutputs out = player.Outputs(offset);
        RunEnd end;
        if constexpr (V::kMode == RateMode::Exact) {
            end = RunExact<Format, L>(m_view, m_voice.position, window, forward, out, count);
        } else if constexpr (V::kMode == RateMode::Low) {
            end = RunLow<Format, L>(m_view, m_voice.position, m_voice.fraction, window, forward, lowStep, out, count);
            if (end.wrapped) m_voice.TakeOffLoopFraction(end.forward, m_activeLoopFraction);
        } else {
            const double scale = static_cast<double>(m_root10) * 10.0 * m_rateFactor;
            const HighRate rate{player.RateBuffer() + offset, scale * m_voice.playDirection, scale, m_openRounding};
            end = RunHigh<Format, L, Player::kHighTestsBothBounds>(m_view, m_voice.position, m_voice.fraction, window,
                                                                   rate, m_voice.signedRate, out, count);
        }
        m_clock += static_cast<uint32_t>(end.produced);
        offset += end.produced;
        count -= end.produced;
        if (!end.wrapped) return;
        Wrap(V::kMode, end.forward, offset - 1);
    }
}

template <class Player>
template <class V>
void PlaybackEngine<Player>::SilenceTail(int32_t offset, int32_t count) {
    if (m_sleepAllowed) {
        if (m_sleep.Tick(count)) {
            SendOutputStatus(PS_ONE_CHANGE);
            if constexpr (V::kMode != RateMode::High) self().RefreshIndicatorAtSleep();
            this->SleepProcess();
            m_sleep.Restart();
        }
    }
    m_clock += static_cast<uint32_t>(count);
    WriteSilence<Player::kSilenceLayout>(self().Outputs(offset), count);
}

template <class Player>
void PlaybackEngine<Player>::PlaySilence(int32_t offset, int32_t count) {
    self().ClearClockLatch();
    if (m_sleep.Tick(count)) this->SleepProcess();
    WriteSilence<Player::kSilenceLayout>(self().Outputs(offset), count);
}

template <class Player>
void PlaybackEngine<Player>::SplitAtGateEdges(int32_t offset, int32_t count) {
    const float* gate = self().GateBuffer() + offset;
    bool wasHigh = SEGateSampleHigh(m_gateLast);
    int32_t cut = 0;
    for (int32_t k = 0; k < count; ++k) {
        const bool high = SEGateSampleHigh(gate[k]);
        if (high == wasHigh) continue;
        if (k > cut) (this->*m_splitTarget)(offset + cut, k - cut);
        m_gateLevel = high ? 1.0f : 0.0f;
        cut = k;
        wasHigh = high;
    }
    if (count > 0) std::memcpy(&m_gateLast, &gate[count - 1], sizeof m_gateLast);
    if (count > cut) (this->*m_splitTarget)(offset + cut, count - cut);
}

template <class Player>
bool PlaybackEngine<Player>::GateStep(int32_t offset) {
    Player& player = self();
    const bool high = m_gateLevel > 0.0f;
    switch (m_gateState) {
    case Idle:
        if (!high) return false;
        BeginNote(offset);
        SendOutputStatus(PS_STREAMING);
        m_gateState = (!Player::kOscStartsAsPlaying && m_activePlayMode == kPlayOsc) ? OscPlaying : Playing;
        return true;
    case Playing:
        if (!high) {
            player.ReleaseStatus();
            m_voice.window = player.ReleaseBound(offset);
            m_gateState = Released;
        }
        return true;
    case Released:
        if (high) {
            BeginNote(offset);
            m_gateState = Playing;
        }
        return true;
    case Ended:
        if (!high) m_gateState = Idle;
        return false;
    case LoopPoint:
        if (high) {
            player.StatusStep();
            m_gateState = Playing;
            return true;
        }
        player.LoopPointLowStatus();
        // An Alternate loop heading the way its rate points plays on.
        if (m_alternateMask != 0 && std::signbit(static_cast<float>(m_voice.signedRate * m_voice.playDirection)) ==
                                        std::signbit(m_voice.signedRate)) {
            m_gateState = Playing;
            return true;
        }
        m_gateState = Idle;
        return false;
    case OscPlaying:
        player.StatusStep();
        if (!high) m_gateState = OscReleased;
        return true;
    case OscReleased:
        player.StatusStep();
        if (high) {
            BeginNote(offset);
            m_gateState = Player::kOscStartsAsPlaying ? Playing : OscPlaying;
        }
        return true;
    default:
        m_gateState = Idle;
        return false;
    }
}

template <class Player>
void PlaybackEngine<Player>::BeginNote(int32_t offset) {
    m_voice.fraction = 0;
    m_voice.playDirection = 1.0f;
    m_alternateArmed = -1;
    m_wrapCount = -1;
    m_wrapCountSent = -2;
    const NoteStart note = self().StartNote(offset);
    m_voice.PlaceAt(note.position, note.window);
    if (note.beforeLoop && m_alternateMask != 0) m_alternateArmed = 0;
}

template <class Player>
void PlaybackEngine<Player>::Wrap(RateMode mode, bool crossedForward, int32_t crossingOffset) {
    if constexpr (Player::kCountsWraps) ++m_wrapCount;
    int64_t overshoot = m_voice.Overshoot(crossedForward);
    m_gateState = m_activePlayMode;
    if (m_activePlayMode == kPlayEnd && !Player::kPlacesAfterEnd) return;
    if (m_activePlayMode != kPlayEnd) {
        if ((m_alternateMask & static_cast<uint32_t>(m_alternateArmed)) != 0) {
            // Interpolating runs negate the overshoot exactly (whole part and
            // fraction together); exact runs move by whole elements.
            overshoot = mode == RateMode::Exact ? -overshoot : -overshoot - 1;
            m_voice.Reflect();
        }
        m_alternateArmed = -1;
        const Window loop = self().LoopWindow(crossingOffset);
        m_voice.window = {loop.lower, loop.upper};
        m_activeLoopFraction = loop.loopFraction;
    }
    m_voice.PlaceInWindow(overshoot, self().MovesForward());
}

}  // namespace playback
