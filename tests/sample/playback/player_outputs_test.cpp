// Both sample players through the host, bit for bit: a table of sessions
// (every play mode and direction, the three rate modes, static and streaming
// gates, the User windows, loop shift and size override, jumps, the status
// output in each mode, the indicator, reloads and withdrawn slots). Each
// session's outputs, status reports and sleep requests are hashed; the
// expected hashes were recorded before the playback engine was restructured,
// so any change that alters one output bit, one status or one request fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "host.h"
#include "reelgo_pins.h"
#include "reelvox_pins.h"
#include "sample_server.h"
#include "output_hash.h"

namespace {

// The sample length of every session. Explicit points have to fit into it: the largest end used in
// the table is 300, the full length.
constexpr int32_t kFrames = 300;

// One step of the noise generator, with the state held by the caller. The recorded hashes depend
// on these constants through every sample loaded.
uint32_t Lcg(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

// The seed is taken by value and serves as the running state, so equal seeds give equal samples
// and the caller's number is unchanged. Each word is read as signed and scaled into -1 to 1.
std::vector<float> FloatNoise(uint32_t seed) {
    std::vector<float> samples(kFrames);
    for (float& s : samples) s = static_cast<float>(static_cast<int32_t>(Lcg(seed))) * 0x1p-31f;
    return samples;
}

// Draws the same words as FloatNoise does for the same seed and keeps the upper 16 bits. Scaled by
// 2^-15, sample k therefore lies within about one 16-bit step of the float version.
std::vector<int16_t> Int16Noise(uint32_t seed) {
    std::vector<int16_t> samples(kFrames);
    for (int16_t& s : samples) s = static_cast<int16_t>(Lcg(seed) >> 16);
    return samples;
}

// One pin change at a clock, static or the start of a stream.
struct Change {
    uint32_t clock;
    int32_t pin;
    // Ignored when `stream` is set; such rows in the table pass 0.0 here as a filler. Rows that
    // leave `stream` out get an empty function, which tests as false and selects the single
    // change.
    double value;
    std::function<float(uint32_t)> stream = nullptr;  // set: the pin streams this from the clock
};

// Selects the loader and whether a second channel is generated; mono contents pass an empty vector
// for it.
enum class Content { FloatMono, FloatStereo, Int16Mono, Int16Stereo };

struct Points {
    // A negative `start` means that none of these values is applied, the loop fraction included,
    // and the slot keeps what the load call gave it.
    int32_t start, end, loopStart, loopEnd;
    uint32_t loopFraction;
};

// What happens to the slot during the session.
enum class SlotEvent { None, Reload, Unload, OtherSlot };

struct Session {
    const char* name;
    // Selects the module and its pin set together. The entries in `changes` already hold final pin
    // numbers, so a row with false has to use the pins of reelvox and a row with true those of
    // reelgo; nothing translates them.
    bool stereoPlayer;  // QV_Reelgo_KRV2, else QV_Reelvox_KRV2
    Content content;
    uint32_t modeBits;
    Points points;  // start < 0: the whole sample
    float rateFactor;
    std::vector<Change> changes;
    SlotEvent slotEvent;
    // Must be a multiple of 64 and less than `length`. The event fires when the block counter
    // equals this clock, and the counter moves in steps of 64: 1024 is hit, whereas 1000 would be
    // passed over silently.
    uint32_t slotEventClock;
    // Runs in whole blocks of 64, so a length that is not a multiple of 64 is rounded up.
    uint32_t length;
};

// High for `period` clocks, then low for as many, so a full cycle takes twice the period: with 700
// it is 1 for clocks 0 to 699 and 0 for 700 to 1399. `period` must not be 0.
float Square(uint32_t clock, uint32_t period) { return (clock / period) % 2 == 0 ? 1.0f : 0.0f; }

// A triangle from -1 to 1 and back over `period` clocks, in basic float
// arithmetic only, so both targets compute the same bits.
float Triangle(uint32_t clock, uint32_t period) {
    // With a period of 2100, clock 0 gives -1, clock 525 has phase 0.25 and gives 0, clock 1050
    // gives the peak of 1, and clock 1575 is back at 0. The two branches meet at phase 0.5, where
    // both formulas yield 1.
    const float phase = static_cast<float>(clock % period) / static_cast<float>(period);
    return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
}

// The pin of the stereo player or of the one-output player.
int32_t PinOf(const Session& s, int32_t stereoPlayerPin, int32_t oneOutputPin) {
    return s.stereoPlayer ? stereoPlayerPin : oneOutputPin;
}

// Plays one session on a host, module and server of its own, so no state passes from one session
// to the next. It loads slot 0, schedules the pin changes, runs block by block with the slot event
// in between, and then hashes what was recorded. `soundingSamples` must point to a valid integer;
// it receives the number of nonzero samples on the first output.
uint64_t RunSession(const Session& s, int32_t* soundingSamples) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add(s.stereoPlayer ? "QV_Reelgo_KRV2" : "QV_Reelvox_KRV2");
    host::SampleServer server;
    m.StartDsp();
    server.Connect(m, 0);
    // Fills a slot according to the session's content; the slot events use it again with other
    // seeds. The second channel takes seed + 1, so the seeds 7, 11 and 13 used below never give
    // two channels the same noise.
    auto load = [&](int32_t index, uint32_t seed) {
        const bool stereo = s.content == Content::FloatStereo || s.content == Content::Int16Stereo;
        if (s.content == Content::FloatMono || s.content == Content::FloatStereo) {
            server.LoadFloat(index, FloatNoise(seed), stereo ? FloatNoise(seed + 1) : std::vector<float>{},
                             s.modeBits, s.rateFactor);
        } else {
            server.LoadInt16(index, Int16Noise(seed), stereo ? Int16Noise(seed + 1) : std::vector<int16_t>{},
                             s.modeBits, s.rateFactor);
        }
        // The points are set in a second load after the data is in place. The fraction is not
        // among the arguments of SetPoints, so it is written to the slot directly, before
        // FinishLoad closes that load.
        if (s.points.start >= 0) {
            server.BeginLoad(index);
            server.SetPoints(index, s.points.start, s.points.end, s.points.loopStart, s.points.loopEnd);
            server.Slot(index).loop_fraction = s.points.loopFraction;
            server.FinishLoad(index);
        }
    };
    load(0, 7);
    const int32_t activePin = PinOf(s, reelgo::kActive, reelvox::kActive);
    m.SetInput(activePin, 1);
    // All changes are scheduled before the first block, in table order, and carry their own
    // clocks. Slot events cannot be scheduled this way and are handled between blocks instead.
    for (const Change& c : s.changes) {
        if (c.stream) {
            m.SetStreamAt(c.clock, c.pin, c.stream);
        } else {
            m.SetInputAt(c.clock, c.pin, c.value);
        }
    }
    // Called after the setup and before the first block, so that the hash covers what the session
    // itself records.
    m.ClearRecords();
    test_support::OutputHash hash;
    uint32_t done = 0;
    while (done < s.length) {
        // The event happens before the block that starts at its clock. `done` takes each value
        // once, so the event cannot repeat.
        if (s.slotEvent != SlotEvent::None && done == s.slotEventClock) {
            if (s.slotEvent == SlotEvent::Reload) load(0, 11);
            if (s.slotEvent == SlotEvent::Unload) server.Unload(0);
            if (s.slotEvent == SlotEvent::OtherSlot) {
                // Slot 3 is filled before the sample number points to it, so the player switches
                // to a slot that already holds data. Slot 0 stays loaded.
                load(3, 13);
                m.SetInput(PinOf(s, reelgo::kSampleNumber, reelvox::kSampleNumber), 3);
            }
        }
        h.Run(64);
        done += 64;
    }
    // The one-output player has no third pin to offer, so its indicator is listed twice and enters
    // the hash twice. The recorded hashes include this, and dropping the repetition would change
    // all of them for that player. Outputs are hashed one pin after the other, not interleaved.
    const int32_t outputs[] = {PinOf(s, reelgo::kLeft, reelvox::kOut), PinOf(s, reelgo::kRight, reelvox::kIndicator),
                               PinOf(s, reelgo::kIndicator, reelvox::kIndicator)};
    for (int32_t pin : outputs)
        for (float v : m.Output(pin)) hash.Add(v);
    *soundingSamples = 0;
    // Counts the first output only. 0.0 and -0.0 both count as silent here, although the hash
    // tells them apart.
    for (float v : m.Output(outputs[0])) *soundingSamples += v != 0.0f ? 1 : 0;
    for (const host::StatusReport& r : m.Statuses()) {
        hash.Add(static_cast<uint32_t>(r.slot));
        hash.Add(static_cast<uint32_t>(r.status));
        hash.Add(r.clock);
        // The value is hashed as its bit pattern, so a change in the last bit of a status value is
        // noticed.
        hash.Add(r.valueBits);
    }
    for (const host::Request& r : m.DspRequests()) {
        // Other requests are skipped, so their number, order and timing can change without
        // altering the hash.
        if (r.opcode != DSPREQ_SLEEP) continue;
        hash.Add(static_cast<uint32_t>(r.opcode));
        hash.Add(r.clock);
    }
    return hash.h;
}

constexpr uint32_t kEnd = sample::kPlayModeEnd;
constexpr uint32_t kLoopRel = sample::kPlayModeLoopRelease;
constexpr uint32_t kOsc = sample::kPlayModeOsc;
constexpr uint32_t kAlt = sample::kLoopAlternateBit;
constexpr uint32_t kZero = 1u << 8;
// Only the -1 matters: it tells RunSession to leave the points alone.
constexpr Points kWhole = {-1, 0, 0, 0, 0};
constexpr Points kLoop = {20, 280, 60, 200, 0};
// The same points as kLoop, with a fraction of 0x60000000, which is 0.375 when read as parts of
// 2^32.
constexpr Points kLoopFrac = {20, 280, 60, 200, 0x60000000u};

// Pins of the one-output player.
namespace v = reelvox;
// Pins of the stereo player.
namespace g = reelgo;

// Rate pins take a tenth of the playback ratio, so Ratio(1.3) gives 0.13. The division is done in
// double and rounded once to float.
float Ratio(double r) { return static_cast<float>(r / 10.0); }

// Builds the table of sessions. The test pairs them with the expected hashes by position, so a new
// session belongs at the end; one inserted earlier would shift every later comparison.
std::vector<Session> Sessions() {
    auto gateOnOff = [](int32_t gate, uint32_t on, uint32_t off) {
        return std::vector<Change>{{on, gate, 1.0}, {off, gate, 0.0}};
    };
    // Takes the first list by value and appends the second to that copy, so calls can be nested to
    // combine settings with several gate pulses. The result keeps the order in which the changes
    // are scheduled.
    auto join = [](std::vector<Change> a, const std::vector<Change>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The ratio runs from 0.4 - 0.9 = -0.5 to 0.4 + 0.9 = 1.3, so it passes through 0 and playback
    // has to turn around in the middle of a session.
    const auto sweep = [](uint32_t clock) { return Ratio(0.4 + 0.9 * Triangle(clock, 2100)); };
    // The mirror case, mostly backward: the ratio goes from -0.5 + 0.7 = 0.2 down to -0.5 - 0.7 =
    // -1.2 and crosses 0 as well.
    const auto sweepDown = [](uint32_t clock) { return Ratio(-0.5 - 0.7 * Triangle(clock, 3100)); };
    const auto gateSquare = [](uint32_t clock) { return Square(clock, 700); };
    // In UserStreamingPoints the streamed points move but never overlap: start stays within 0.01
    // to 0.09, loop start within 0.2 to 0.4, loop end within 0.5 to 0.7 and end within 0.85 to
    // 0.95. UserReverseOsc covers the limit where loop end and end coincide at 0.8.
    return {
        // ---- the one-output player ----
        {"ExactEnd", false, Content::FloatMono, kEnd, kWhole, 1.0f, gateOnOff(v::kGate, 10, 500), SlotEvent::None, 0,
         1024},
        {"LowLoopRelFraction", false, Content::FloatMono, kLoopRel, kLoopFrac, 1.0f,
         join({{0, v::kRate, Ratio(0.73)}}, join(gateOnOff(v::kGate, 5, 2100), gateOnOff(v::kGate, 2600, 3000))),
         SlotEvent::None, 0, 4096},
        {"HighOscAlternate", false, Content::FloatMono, kOsc | kAlt, kLoop, 1.0f,
         join({{0, v::kRate, 0.0, sweep}}, gateOnOff(v::kGate, 30, 3000)), SlotEvent::None, 0, 4096},
        {"LowStreamingLoopRel", false, Content::Int16Mono, kLoopRel, kLoopFrac, 0.8f,
         join({{0, v::kRate, 0.0, sweep}, {0, v::kAccuracy, 0}}, gateOnOff(v::kGate, 0, 2500)), SlotEvent::None, 0,
         4096},
        {"ReverseAlternate", false, Content::FloatMono, kLoopRel | kAlt, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(-1.3)}}, gateOnOff(v::kGate, 10, 3000)), SlotEvent::None, 0, 4096},
        {"ReverseHighStreaming", false, Content::Int16Mono, kLoopRel | kAlt, kLoopFrac, 1.0f,
         join({{0, v::kRate, 0.0, sweepDown}}, gateOnOff(v::kGate, 10, 3000)), SlotEvent::None, 0, 4096},
        {"StereoSum", false, Content::Int16Stereo, kLoopRel, kLoop, 1.0f,
         join({{0, v::kStereoMode, 2}, {0, v::kRate, Ratio(1.5)}}, gateOnOff(v::kGate, 0, 2000)), SlotEvent::None,
         0, 3072},
        {"StereoRight", false, Content::FloatStereo, kOsc, kLoopFrac, 1.0f,
         join({{0, v::kStereoMode, 1}, {0, v::kRate, Ratio(0.9)}}, gateOnOff(v::kGate, 0, 2000)), SlotEvent::None,
         0, 3072},
        {"UserStaticAlternateZeroCross", false, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, v::kParameters, 1},
               {0, v::kUserLoopMode, 1},
               {0, v::kUserPlayMode, 4},
               {0, v::kUserStart, 0.05},
               {0, v::kUserEnd, 0.9},
               {0, v::kUserLoopStart, 0.2},
               {0, v::kUserLoopEnd, 0.6},
               {0, v::kUserLoopFraction, 0.03},
               {0, v::kUserZeroCross, 1},
               {0, v::kRate, Ratio(0.8)}},
              join(gateOnOff(v::kGate, 10, 2500), gateOnOff(v::kGate, 3000, 3500))),
         SlotEvent::None, 0, 4096},
        {"UserStreamingPoints", false, Content::Int16Mono, kEnd, kWhole, 1.0f,
         join({{0, v::kParameters, 1},
               {0, v::kUserPlayMode, 4},
               {0, v::kUserStart, 0.0, [](uint32_t c) { return (0.5f + 0.4f * Triangle(c, 600)) * 0.1f; }},
               {0, v::kUserEnd, 0.0, [](uint32_t c) { return (9.0f - 0.5f * Triangle(c, 300)) * 0.1f; }},
               {0, v::kUserLoopStart, 0.0, [](uint32_t c) { return (3.0f + Triangle(c, 1200)) * 0.1f; }},
               {0, v::kUserLoopEnd, 0.0, [](uint32_t c) { return (6.0f + Triangle(c, 900)) * 0.1f; }},
               {0, v::kUserLoopFraction, 0.0, [](uint32_t c) { return static_cast<float>(c % 100) * 0.001f; }},
               {0, v::kStartShift, 0.0, [](uint32_t c) { return static_cast<float>(c % 50) * 0.002f; }},
               {0, v::kRate, Ratio(1.2)}},
              join(gateOnOff(v::kGate, 10, 1500), gateOnOff(v::kGate, 1700, 3500))),
         SlotEvent::None, 0, 4096},
        {"UserReverseOsc", false, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, v::kParameters, 1},
               {0, v::kUserPlayMode, 5},
               {0, v::kUserStart, 0.1},
               {0, v::kUserEnd, 0.8},
               {0, v::kUserLoopStart, 0.3},
               {0, v::kUserLoopEnd, 0.8},
               {0, v::kRate, Ratio(-0.7)}},
              join(gateOnOff(v::kGate, 0, 1000), gateOnOff(v::kGate, 1500, 2500))),
         SlotEvent::None, 0, 4096},
        {"LoopShiftAndOverride", false, Content::FloatMono, kLoopRel, {0, 300, 20, 60, 0}, 1.0f,
         join({{0, v::kLoopShiftIndex, 2}, {0, v::kRate, Ratio(1.1)}, {1200, v::kLoopSizeOverride, 3.0},
               {2400, v::kLoopShiftIndex, 1}},
              gateOnOff(v::kGate, 0, 3500)),
         SlotEvent::None, 0, 4096},
        {"UserLoopShift", false, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, v::kParameters, 1}, {0, v::kUserPlayMode, 4}, {0, v::kUserLoopStart, 0.1}, {0, v::kUserLoopEnd, 0.3},
               {0, v::kLoopShiftIndex, 3}, {0, v::kRate, Ratio(0.9)}},
              gateOnOff(v::kGate, 0, 3500)),
         SlotEvent::None, 0, 4096},
        {"Jumps", false, Content::FloatMono, kLoopRel, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(0.6)}, {300, v::kJump, 0.5}, {900, v::kJump, 0.1}, {1500, v::kJump, 0.95},
               {2000, v::kJump, -1.0}},
              gateOnOff(v::kGate, 0, 2600)),
         SlotEvent::None, 0, 3072},
        {"StatusGateRetrigger", false, Content::FloatMono, kLoopRel, kLoop, 1.0f,
         join({{0, v::kStatusMode, 1}, {0, v::kPositionMode, 100}, {0, v::kRate, Ratio(2.0)}},
              join(gateOnOff(v::kGate, 0, 2000), gateOnOff(v::kGate, 2500, 4000))),
         SlotEvent::None, 0, 5120},
        {"StatusPulse", false, Content::Int16Mono, kOsc, kLoopFrac, 1.0f,
         join({{0, v::kStatusMode, 2}, {0, v::kPositionMode, 20}, {0, v::kRate, 0.0, sweep}},
              gateOnOff(v::kGate, 0, 3000)),
         SlotEvent::None, 0, 5120},
        {"StatusCount", false, Content::FloatMono, kLoopRel | kAlt, kLoop, 1.0f,
         join({{0, v::kStatusMode, 3}, {0, v::kCountWrap, 3}, {0, v::kRate, Ratio(3.0)}},
              join(gateOnOff(v::kGate, 0, 2000), gateOnOff(v::kGate, 2200, 4000))),
         SlotEvent::None, 0, 5120},
        {"StreamingGate", false, Content::FloatMono, kLoopRel, kLoopFrac, 1.0f,
         {{0, v::kRate, Ratio(0.8)}, {0, v::kStatusMode, 1}, {0, v::kGate, 0.0, gateSquare}}, SlotEvent::None, 0,
         5120},
        {"ReloadWhilePlaying", false, Content::FloatMono, kLoopRel, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(0.9)}}, gateOnOff(v::kGate, 0, 4000)), SlotEvent::Reload, 1024, 4096},
        {"UnloadWhilePlaying", false, Content::FloatMono, kOsc, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(1.0)}}, gateOnOff(v::kGate, 0, 4000)), SlotEvent::Unload, 1024, 4096},
        {"OtherSlotAndInactive", false, Content::Int16Mono, kLoopRel, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(1.4)}, {2500, v::kActive, 0}, {3000, v::kActive, 1}},
              gateOnOff(v::kGate, 0, 4000)),
         SlotEvent::OtherSlot, 1024, 4096},
        // ---- the stereo player ----
        {"StereoPlayerExactEnd", true, Content::FloatMono, kEnd, kWhole, 1.0f, gateOnOff(g::kGate, 10, 500),
         SlotEvent::None, 0, 1024},
        {"StereoPlayerRepeatFraction", true, Content::FloatStereo, kEnd, kLoopFrac,
         1.0f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(0.6)}, {0, g::kPositionMode, 50}},
              join(gateOnOff(g::kGate, 0, 2000), gateOnOff(g::kGate, 2500, 3500))),
         SlotEvent::None, 0, 4096},
        {"StereoPlayerOscHigh", true, Content::Int16Stereo, kEnd, kWhole, 1.0f,
         join({{0, g::kPlaybackMode, 5}, {0, g::kRate, 0.0, sweep}}, gateOnOff(g::kGate, 0, 2000)), SlotEvent::None,
         0, 4096},
        {"StereoPlayerLowStreaming", true, Content::Int16Mono, kEnd, kWhole, 0.7f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kAccuracy, 0}, {0, g::kRate, 0.0, sweep},
               {0, g::kRoot, Ratio(1.3)}},
              gateOnOff(g::kGate, 0, 3000)),
         SlotEvent::None, 0, 4096},
        {"StereoPlayerReverse", true, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(-1.7)}, {0, g::kPositionMode, 10}},
              gateOnOff(g::kGate, 0, 3000)),
         SlotEvent::None, 0, 6144},
        {"StereoPlayerStreamingGate", true, Content::FloatStereo, kEnd, kWhole, 1.0f,
         {{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(1.1)}, {0, g::kGate, 0.0, gateSquare}}, SlotEvent::None, 0,
         5120},
        {"StereoPlayerModeChangeAndReload", true, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(0.9)}, {1500, g::kPlaybackMode, 3},
               {2000, g::kPlaybackMode, 5}},
              gateOnOff(g::kGate, 0, 3500)),
         SlotEvent::Reload, 2560, 4096},
        {"StereoPlayerOtherSlotAndInactive", true, Content::Int16Stereo, kEnd, kWhole, 1.0f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(1.0)}, {2500, g::kActive, 0}, {3000, g::kActive, 1}},
              gateOnOff(g::kGate, 0, 4000)),
         SlotEvent::OtherSlot, 1024, 4096},
        // At 100 Hz the refreshes, due every 441 samples, fall between the
        // 64-sample calls: after ten of them the due clock counted on from the
        // last due one and the one counted from the call's clock part.
        {"StereoPlayerIndicatorPhase", true, Content::FloatMono, kEnd, kWhole, 1.0f,
         join({{0, g::kPlaybackMode, 4}, {0, g::kRate, Ratio(0.5)}, {0, g::kPositionMode, 100}},
              gateOnOff(g::kGate, 0, 6000)),
         SlotEvent::None, 0, 6144},
        {"IndicatorPhase", false, Content::FloatMono, kLoopRel, kLoop, 1.0f,
         join({{0, v::kRate, Ratio(0.5)}, {0, v::kPositionMode, 100}}, gateOnOff(v::kGate, 0, 6000)), SlotEvent::None,
         0, 6144},
    };
}

// Runs each session and compares its hash with the recorded one. The checks are of the EXPECT
// kind, so one failing session does not hide the results of those after it.
TEST(PlayerOutputs, EverySessionKeepsItsRecordedHash) {
    const std::vector<Session> sessions = Sessions();
    // The array has no stated size, so its length follows from the entries. That length decides
    // below which sessions count as new.
    const uint64_t expected[] = {
        0x7E206F36D30B8DCFull,  // ExactEnd
        0x9E6D28F57D4FD923ull,  // LowLoopRelFraction
        0xC1CBFCFC61401567ull,  // HighOscAlternate
        0x2D4E1EEA1E6BF7ABull,  // LowStreamingLoopRel
        0x3988F03A8027974Cull,  // ReverseAlternate
        0x7302319CEC9A3765ull,  // ReverseHighStreaming
        0x26201A263B4CDFEBull,  // StereoSum
        0xB29D58FE185D9E58ull,  // StereoRight
        0xC1125987A1DD0D92ull,  // UserStaticAlternateZeroCross
        0x1E732CCBE41F2F6Full,  // UserStreamingPoints
        0x947D30768482EBF4ull,  // UserReverseOsc
        0xDDA08CE6558AAD63ull,  // LoopShiftAndOverride
        0x6951B3AFE9AF7BFFull,  // UserLoopShift
        0x9F43CBD146F5396Cull,  // Jumps
        0xB669771FD40298D4ull,  // StatusGateRetrigger
        0x3793117E4520675Full,  // StatusPulse
        0xADAA4F1F2B9BA12Bull,  // StatusCount
        0xBFDEBD030A4E6011ull,  // StreamingGate
        0xBCB9F4D4C44AF1D1ull,  // ReloadWhilePlaying
        0x7BD634DAFB6C5B04ull,  // UnloadWhilePlaying
        0x4780942A08B98BA7ull,  // OtherSlotAndInactive
        0xA2D902121CFB078Dull,  // StereoPlayerExactEnd
        0x5DBC9082AC183951ull,  // StereoPlayerRepeatFraction
        0xAD27EE319052AB4Dull,  // StereoPlayerOscHigh
        0x989E1CF50CF6786Dull,  // StereoPlayerLowStreaming
        0xCCC48AFA840889C1ull,  // StereoPlayerReverse
        0xCD0A9CF7741CC76Bull,  // StereoPlayerStreamingGate
        0x65C3C37B2A4C0D61ull,  // StereoPlayerModeChangeAndReload
        0xC17D4B7193E01A1Aull,  // StereoPlayerOtherSlotAndInactive
        0x2880CC55CB93D5E2ull,  // StereoPlayerIndicatorPhase
        0x50447B57EF0BF075ull,  // IndicatorPhase
    };
    for (size_t k = 0; k < sessions.size(); ++k) {
        int32_t sounding = 0;
        const uint64_t actual = RunSession(sessions[k], &sounding);
        // A hash alone would also accept a session that plays silence, provided silence had been
        // recorded. This check comes before the test for new sessions, so it applies to them too.
        EXPECT_GT(sounding, 100) << sessions[k].name << " plays next to nothing";
        if (k >= sizeof expected / sizeof expected[0]) {
            // A new session: its hash, to be recorded above.
            std::printf("    0x%016llXull,  // %s\n", static_cast<unsigned long long>(actual), sessions[k].name);
            // Leaves before the comparison, which would otherwise read past the end of `expected`.
            continue;
        }
        EXPECT_EQ(actual, expected[k]) << sessions[k].name;
    }
    // Fails as long as a new session has no recorded hash, so printing it is not enough to pass.
    // It also catches the opposite case, a hash left behind after its session was removed, which
    // the loop would not reach.
    EXPECT_EQ(sizeof expected / sizeof expected[0], sessions.size());
}

}  // namespace
