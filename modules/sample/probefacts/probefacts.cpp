// Slot report: what the sample server stores about one slot, as thirteen
// outputs. All work happens when an input changes; the process function
// writes the held values for one block and then sleeps.
#include <cmath>
#include <cstdint>

#include "number_list.h"
#include "probefacts_pins.h"
#include "sample_slot.h"
#include "se_plugin.h"
#include "se_sleep_countdown.h"
#include "slot_reader.h"
#include "zero_crossing.h"

namespace {

using sample::SampleSlot;
using sample::SlotReader;
using sample::SlotState;

using namespace probefacts;

// loop_fraction * 0.1 * 2^-32: the fraction 0..1 read in volts.
constexpr long double kLoopFractionScale = 2.3283064365386963e-11L;

// Input events lead to Evaluate, which refreshes two kinds of output: the values in m_held, which
// Process copies into the audio buffers, and the int16 pin variables, which are announced by
// status alone.
class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}

    // Clears the reader and the held values, so a slot that isn't loaded leaves these outputs at
    // zero after a start.
    void OnStart() override {
        SEModule_base::OnStart();
        // The factor of ten makes one second come out as 0.1 in TotalTime.
        m_hostRateX10 = CurrentSampleRate() * 10.0f;
        ChooseProcessFunction(&Module::Process);
        m_reader = SlotReader();
        m_playMode = m_loopMode = m_zeroCross = m_maxLoopIndex = 0;
        m_held = Held{};
        m_countdown.SetRestartValue(CurrentBlockSize());
        m_countdown.Restart();
    }

    // Link and sample number count only when the reader reports a change; a time mode event
    // evaluates every time, since it alters the total time of the same slot.
    void OnPinStatus(SEPin* pin) override {
        switch (pin->Index()) {
        case SlotOf(kLink):
            if (m_reader.TakeLink(sample::CurrentLinkBits(*pin))) Evaluate();
            break;
        case SlotOf(kSampleNumber):
            if (m_reader.IndexChanged(m_sampleNumber)) Evaluate();
            break;
        case SlotOf(kTimeMode): Evaluate(); break;
        default: break;
        }
    }

    void Process(int32_t offset, int32_t count) {
        // Tested before anything is written, so an overrun leaves the buffers alone and goes
        // straight to sleep.
        if (m_countdown.Overrun()) {  // a run after the one that ended the countdown
            SleepProcess();
            return;
        }
        Fill(m_startOut, m_held.start, offset, count);
        Fill(m_endOut, m_held.end, offset, count);
        Fill(m_loopStartOut, m_held.loopStart, offset, count);
        Fill(m_loopEndOut, m_held.loopEnd, offset, count);
        Fill(m_loopFractionOut, m_held.loopFraction, offset, count);
        Fill(m_scalerOut, m_held.scaler, offset, count);
        Fill(m_totalTimeOut, m_held.totalTime, offset, count);
        Fill(m_loopSizeOut, m_held.loopSize, offset, count);
        // Counted after the fills, so the run that ends the countdown has already written its
        // samples.
        if (m_countdown.Tick(count)) SleepProcess();
    }

private:
    // Kept between runs, because Process may need several calls to cover one block and each of
    // them must write the same values.
    struct Held {
        float start = 0.0f, end = 0.0f, loopStart = 0.0f, loopEnd = 0.0f;
        float loopFraction = 0.0f, scaler = 0.0f, totalTime = 0.0f, loopSize = 0.0f;
    };

    static void Fill(float* buffer, float value, int32_t offset, int32_t count) {
        for (int32_t i = 0; i < count; ++i) buffer[offset + i] = value;
    }

    // Three outcomes: an index out of range sets fixed values, a slot that isn't loaded leaves the
    // outputs as they were, and a loaded slot recomputes them.
    void Evaluate() {
        const int32_t index = m_sampleNumber;
        if (index < 0 || index >= sample::kSlotCount) {
            m_reader.Read(index);  // no slot; a later return to the old index reads again
            m_held.start = m_held.loopStart = m_held.loopEnd = m_held.loopFraction = m_held.scaler = 0.0f;
            // The same value Percentage gives for a point at the end of the data, so start and end
            // read as the full range.
            m_held.end = 10.0f;
            m_held.totalTime = 0.1f;
            return;
        }
        if (m_reader.Read(index) != SlotState::Loaded) return;  // no table or an empty slot: outputs stay
        // A local copy, so all the values below and the helpers work from the same record
        // contents.
        const SampleSlot slot = *m_reader.Record();
        // Turns byte distances from slot.data into element counts.
        const int32_t shift = sample::ElementShift(slot.mode_bits);

        m_held.totalTime = TotalTime(slot);
        // A point at the end of the data reads 10.0, that is 100 %.
        const double tenth = slot.frames * 0.1;
        m_held.start = Percentage(slot.start, slot.data, shift, tenth);
        m_held.end = Percentage(slot.end, slot.data, shift, tenth);
        m_held.loopStart = Percentage(slot.loop_start, slot.data, shift, tenth);
        m_held.loopEnd = Percentage(slot.loop_end, slot.data, shift, tenth);
        // Multiplied in long double and rounded to float once: a loop_fraction of 0x80000000 gives
        // 0.05.
        m_held.loopFraction = static_cast<float>(static_cast<long double>(slot.loop_fraction) * kLoopFractionScale);
        m_loopMode = static_cast<int16_t>(sample::LoopAlternate(slot.mode_bits));
        m_playMode = static_cast<int16_t>(sample::PlayMode(slot.mode_bits));
        m_zeroCross = static_cast<int16_t>(sample::ZeroCross(slot.mode_bits));
        m_monoStereo = slot.channel2_offset != 0 ? 1 : 0;

        // One clock value for both groups of statuses, so all the changes carry the same time.
        const uint32_t t = SampleClock();
        for (int32_t pin : {kZeroCross, kPlayMode, kLoopMode, kStart, kEnd, kLoopStart, kLoopEnd, kLoopFraction,
                            kTotalTime, kMonoStereo})
            PinAt(SlotOf(pin))->SendStatus(t, PS_ONE_CHANGE);
        // Has to come before the statuses and the scaler that follow, as it sets m_maxLoopIndex,
        // m_loopLength and the loop size.
        MeasureLoop(slot);
        for (int32_t pin : {kMaxLoopIndex, kScaler, kLoopSize}) PinAt(SlotOf(pin))->SendStatus(t, PS_ONE_CHANGE);
        // A zero-length loop fits no number of times: both read 0.
        m_held.scaler = m_loopLength == 0 ? 0.0f : static_cast<float>(m_maxLoopIndex + 1) * 0.1f;
        // Gives Process a fresh countdown in which to write the new values before it sleeps again.
        m_countdown.Restart();
    }

    // Length in seconds, or milliseconds in Time(ms) mode; 0 for a slot
    // without frames or without a usable rate factor.
    float TotalTime(const SampleSlot& slot) const {
        // Written as "not greater than" so that a NaN rate factor is refused along with zero and
        // negative ones; isfinite then refuses infinity.
        if (slot.frames <= 0 || !(slot.rate_factor > 0.0f) || !std::isfinite(slot.rate_factor)) return 0.0f;
        if (!(m_hostRateX10 > 0.0f)) return 0.0f;
        // With 44100 frames, a rate factor of 1 and a host rate of 44100 this is 44100 / 441000 =
        // 0.1; in milliseconds mode the result is 100.
        const float seconds =
            static_cast<float>(static_cast<long double>(slot.frames) / slot.rate_factor / m_hostRateX10);
        // Milliseconds scale the stored seconds, so both modes round alike.
        if (m_timeMode != 0) return static_cast<float>(1000.0 * seconds);
        return seconds;
    }

    // In samples from data, over a tenth of the frames; 0 without frames.
    static float Percentage(uint32_t address, uint32_t data, int32_t shift, double tenth) {
        // Also keeps the division below from dividing by zero.
        if (tenth <= 0.0) return 0.0f;
        // Example: an address 1000 bytes past data with a shift of 1 is element 500; with 1000
        // frames tenth is 100, so the result is 5.0.
        return static_cast<float>(static_cast<double>((address - data) >> shift) / tenth);
    }

    // Derives the loop length in bytes, how often it fits between loop start and data end, and the
    // size output. With zero crossing on, it measures between the points the searches return,
    // while the loop start and end outputs keep the stored ones.
    void MeasureLoop(const SampleSlot& slot) {
        const uint32_t dataEnd = sample::DataEnd(slot);
        uint32_t s = slot.loop_start;
        uint32_t e = slot.loop_end;
        if (sample::ZeroCross(slot.mode_bits) != 0) {
            const sample::ChannelSamples samples = sample::ChannelSamples::Of(slot);
            const int32_t shift = sample::ElementShift(slot.mode_bits);
            // The searches work on element indexes, so byte addresses are converted on the way in
            // and shifted back to bytes afterwards.
            const int32_t from = sample::ElementIndex(s, slot.data, shift);
            const int32_t to = sample::ElementIndex(e, slot.data, shift);
            s = slot.data + (static_cast<uint32_t>(sample::SearchBackward(samples, from, 0)) << shift);
            e = slot.data + (static_cast<uint32_t>(sample::SearchForward(samples, to, samples.frames)) << shift);
        }
        // The loop end may lie below its start, so the length is the magnitude of the signed
        // difference. Negating in unsigned arithmetic keeps even the most negative int32 from
        // overflowing.
        const int32_t difference = static_cast<int32_t>(e - s);
        m_loopLength = difference < 0 ? 0u - static_cast<uint32_t>(difference) : static_cast<uint32_t>(difference);
        // Counted from s after any zero-crossing move, so the move changes both the span and the
        // length.
        const uint32_t span = dataEnd - s;
        // Keeps a zero length out of the division below.
        if (m_loopLength == 0) {
            m_maxLoopIndex = 0;
        } else {
            // The count of further loop lengths, -1 when not even one fits,
            // held at the 16-bit limit.
            const int64_t count = static_cast<int64_t>(span / m_loopLength) - 1;
            // Example: a span of 1000 and a length of 300 fit 3 times, so the index is 2 and
            // Evaluate's scaler is 0.3. With a length of 1200 the index is -1 and the scaler 0.
            m_maxLoopIndex = static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
        }
        // Uses the byte length, not elements or frames: 400 bytes read 10.0.
        m_held.loopSize = static_cast<float>(m_loopLength * 0.025);
    }

    // Pin variables.
    float* m_link = nullptr;
    int16_t m_sampleNumber = 0;
    float* m_startOut = nullptr;
    float* m_endOut = nullptr;
    float* m_loopStartOut = nullptr;
    float* m_loopEndOut = nullptr;
    float* m_loopFractionOut = nullptr;
    int16_t m_loopMode = 0;
    int16_t m_playMode = 0;
    int16_t m_zeroCross = 0;
    int16_t m_maxLoopIndex = 0;
    float* m_scalerOut = nullptr;
    int16_t m_timeMode = 0;
    float* m_totalTimeOut = nullptr;
    int16_t m_monoStereo = 0;
    float* m_loopSizeOut = nullptr;

    Held m_held;
    // Ten times the host sample rate, set in OnStart; while it is 0, TotalTime returns 0.
    float m_hostRateX10 = 0.0f;
    SlotReader m_reader;
    // Set by MeasureLoop and read again in Evaluate, where 0 forces the scaler to 0.
    uint32_t m_loopLength = 0;  // bytes
    // Restarts from the block size at start; counts on below 0, so the run
    // after the one that reached exactly 0 still writes the held values.
    SESleepCountdown m_countdown{SESleepCountdown::AtZero::CountsOn};

public:
    // Rows must stand in the order of the pin index constants, because OnPinStatus and the status
    // calls address pins by those constants.
    static constexpr SEPinRow<Module> kPinTable[] = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0, SEBind<&Module::m_link>},
        {"Sample #", DR_INPUT, DT_CHOICE, nullptr, sample::SampleNumberList(), 0, SEBind<&Module::m_sampleNumber>},
        {"Start %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_startOut>},
        {"End %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_endOut>},
        {"Loop Start %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_loopStartOut>},
        {"Loop End %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_loopEndOut>},
        {"Loop Fraction", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_loopFractionOut>},
        {"Loop Mode", DR_OUT, DT_CHOICE, nullptr, "Forward,Alternate", 0, SEBind<&Module::m_loopMode>},
        {"Play Mode", DR_OUT, DT_CHOICE, nullptr, "End=3,Loop/Rel=4,Osc=5", 0, SEBind<&Module::m_playMode>},
        {"Locate Zero Crossing", DR_OUT, DT_CHOICE, nullptr, "OFF,ON", 0, SEBind<&Module::m_zeroCross>},
        {"Max Loop Index", DR_OUT, DT_CHOICE, nullptr, NumberItemListText<0, 256>(), 0,
         SEBind<&Module::m_maxLoopIndex>},
        {"Max Loop Index Mod Scaler", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_scalerOut>},
        {"Time Mode", DR_INPUT, DT_CHOICE, nullptr, "Time(s),Time(ms)", 0, SEBind<&Module::m_timeMode>},
        {"Sample Total Time", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Module::m_totalTimeOut>},
        {"Mono/Stereo (Switch)", DR_OUT, DT_CHOICE, nullptr, "", IO_HOST_FLAG_4000, SEBind<&Module::m_monoStereo>},
        {"Loop Size Info(sm)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Module::m_loopSizeOut>},
    };
    // Checks the number of rows, not their order, which has to be kept by hand when a pin is added
    // or moved.
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr SEModuleFacts kFacts = {"QV_Probefacts_KRV2", "Probefacts_KRV2_QV2008",
                                  "Probefacts KORVEL_2\nVer:2.90\n\nProvides information stored in the Sample file",
                                  SDK_VERSION_2240};

}  // namespace

// kFacts and Module have internal linkage, so the declaration has to stand in this file, after
// both.
SE_DECLARE_PLUGIN(kFacts, Module)
