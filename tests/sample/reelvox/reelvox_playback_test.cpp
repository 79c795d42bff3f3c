// The one-output player through the host: playing variants, gate handling,
// wraps, note windows and the optional outputs.
#include <cfenv>
#include <cmath>
#include <cstring>

#include "reelvox_fixture.h"
#include "se_item_list.h"
#include "pin_rows.h"

namespace reelvox_test {
namespace {

constexpr uint32_t kLoopRel = sample::kPlayModeLoopRelease;
constexpr uint32_t kOsc = sample::kPlayModeOsc;
// A flag, not a play mode of its own: it is ORed onto a mode such as kLoopRel in the slot's mode
// bits.
constexpr uint32_t kAlternate = sample::kLoopAlternateBit;

TEST(ReelvoxDescriptor, NamesAndPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Reelvox_KRV2");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Reelvox_KRV2");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Reelvox_KRV2_QV2008");
    EXPECT_STREQ(m.Descriptor().aboutText, "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90");
    EXPECT_EQ(m.Descriptor().sdkVersion, 2240);
    ASSERT_EQ(m.Pins().size(), 28u);
    EXPECT_EQ(m.Pin(kParameters).label, "Play Paramaters");
    EXPECT_EQ(m.Pin(kStatusOut).label, "Status/Loop Output");
    EXPECT_EQ(m.Pin(kStatusOut).datatype, DT_CHOICE);
    EXPECT_EQ(m.Pin(kStatusOut).flags, IO_HOST_FLAG_4000);
    EXPECT_FALSE(m.Pin(kCountWrap).hasInitialText);
    EXPECT_EQ(m.Pin(kJump).initialText, "-1");
    // The number lists are generated, so checking both ends catches a wrong first value, a wrong
    // last value or a trailing comma.
    const std::string& numbers = m.Pin(kSampleNumber).extraText;
    EXPECT_EQ(numbers.substr(0, 6), "1,2,3,");
    EXPECT_EQ(numbers.substr(numbers.size() - 8), ",254,255");
    const std::string& shifts = m.Pin(kLoopShiftIndex).extraText;
    EXPECT_EQ(shifts.substr(0, 4), "0,1,");
    EXPECT_EQ(shifts.substr(shifts.size() - 4), ",256");
}

TEST(ReelvoxDescriptor, EveryPinRow) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Reelvox_KRV2");
    // A nullptr default stands for a pin without initial text, which is not the same as an empty
    // string; the Count Mode Wrap row agrees with the hasInitialText check in the test above.
    const std::vector<test_support::PinRow> rows = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0},
        {"Playback Rate (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0},
        {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0},
        {"Sample #", DR_INPUT, DT_CHOICE, "0", NumberItemListText<1, 255>(), IO_HOST_FLAG_4000},
        {"Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Root Pitch Adjust (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0},
        {"Playback Mod Accuracy", DR_INPUT, DT_CHOICE, "1", "Low,High", 0},
        {"Stereo Mode", DR_INPUT, DT_CHOICE, "0", "Left,Right,Sum(L+R)", 0},
        {"Wave Quality", DR_INPUT, DT_CHOICE, "1", "Normal=1", 0},
        {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0},
        {"Play Paramaters", DR_INPUT, DT_CHOICE, "0", "Sample,User", 0},
        {"User Loop Mode", DR_INPUT, DT_CHOICE, "0", "Forward,Alternate", 0},
        {"User Play Mode", DR_INPUT, DT_CHOICE, "3", "End=3,Loop/Rel=4,Osc=5", 0},
        {"User Start %", DR_INPUT, DT_FSAMPLE, "0", "99.9,0,99.9,0", 0},
        {"User End %", DR_INPUT, DT_FSAMPLE, "100", "100,0.1,100,0.1", 0},
        {"User Loop Start %", DR_INPUT, DT_FSAMPLE, "0", "99.9,0,99.9,0", 0},
        {"User Loop End %", DR_INPUT, DT_FSAMPLE, "100", "100,0.1,100,0.1", 0},
        {"User Loop Fraction", DR_INPUT, DT_FSAMPLE, "0", "1.0,0,1.0,0", 0},
        {"User Locate Zero Crossing?", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0},
        {"Loop Shift Index", DR_INPUT, DT_CHOICE, "0", NumberItemListText<0, 256>(), IO_HOST_FLAG_4000},
        {"Start Shift %", DR_INPUT, DT_FSAMPLE, "0", "99.0,0,99.0,0", 0},
        {"Sample Position Mode", DR_INPUT, DT_CHOICE, "0",
         "OFF,5Hz=5,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0},
        {"Sample Position % (*Indicator)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0},
        {"Status/Loop Output Mode", DR_INPUT, DT_CHOICE, "0", "OFF,Gate Retrigger,Pulse Trigger,Count", 0},
        {"Count Mode Wrap", DR_INPUT, DT_CHOICE, nullptr, "1,2,4=3,8=7,16=15,32=31,64=63,128=127,256=255,512=511", 0},
        {"Status/Loop Output", DR_OUT, DT_CHOICE, nullptr, nullptr, IO_HOST_FLAG_4000},
        {"Loop Size Override (sm) 0=OFF", DR_INPUT, DT_FSAMPLE, "0", "1000.0,0,1000.0,0", 0},
        {"Jump To Location % (-ve=Off)", DR_INPUT, DT_FSAMPLE, "-1", "100,-1,100,-1", 0},
    };
    // A missing or surplus row stops the test here, before the rows are compared with the pins.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPinCount));
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    for (const host::PinInfo& pin : m.Pins()) {
        // Each pin must be bound to a variable of the module and keep its place in the list as its
        // slot number.
        EXPECT_NE(pin.variable, nullptr) << pin.index;
        EXPECT_EQ(pin.slot, pin.index);
    }
}

using Playback = PlayerTest;

// The gate is already high when Active is switched on, and the note still starts at the first
// sample of the next run, without a new rise.
TEST_F(Playback, SilentUntilActiveThenCopiesTheWindowOnce) {
    // Loads through the server directly because the fixture's Load() would also switch Active on.
    server.LoadFloat(0, Ramp(10));
    GateAt(0, 1.0f);
    EXPECT_EQ(Run(64), std::vector<float>(64, 0.0f));
    m.SetInput(kActive, 1);
    const std::vector<float> out = Run(20);
    // End mode plays up to the end point; the last element only partners the interpolation.
    for (int t = 0; t < 9; ++t) EXPECT_EQ(out[t], t + 1.0f) << t;
    // The gate is still held here, so the zeros also show that a held gate does not start the
    // window again.
    for (int t = 9; t < 20; ++t) EXPECT_EQ(out[t], 0.0f) << t;
}

TEST_F(Playback, HalfSampleLoopFractionLengthensEveryPass) {
    // A loop of 100 elements and half an element, at a rate of 1.25 (an
    // exact stream value): every wrap jumps back by exactly 100.5.
    Load(Ramp(200, 0.0f), kLoopRel);
    // The fraction counts in units of 2^-32, so 0x80000000 is half an element and the loop is
    // 100.5 long.
    Loop(0, 200, 0, 100, 0x80000000u);
    Rate(1.25f);
    GateAt(h.Clock(), 1.0f);
    const std::vector<float> out = Run(400);
    std::vector<int> wraps;
    // The ramp only rises, so a falling output can only be a wrap.
    for (int t = 1; t < 400; ++t)
        if (out[t] < out[t - 1]) {
            wraps.push_back(t);
            // Every position is a multiple of 0.25, which a float holds exactly, so the comparison
            // needs no tolerance.
            EXPECT_EQ(out[t], out[t - 1] + 1.25f - 100.5f) << t;
        }
    // Crossing points 100.5 after 0, 0.75 and 0.25: 81, 80 and 81 samples.
    ASSERT_GE(wraps.size(), 3u);
    EXPECT_EQ(wraps[0], 81);
    EXPECT_EQ(wraps[1] - wraps[0], 80);
    EXPECT_EQ(wraps[2] - wraps[1], 81);
    // At t = 80 the position is 80 x 1.25 = 100, still below 100.5, so element 100 is played
    // although the loop end is 100. At t = 81 it is 101.25, less 100.5 gives 0.75. From there 80
    // steps reach 100.75, which wraps to 0.25, and 81 more reach 101.5, which wraps to 1.0.
    EXPECT_EQ(out[81], 0.75f);
    EXPECT_EQ(out[161], 0.25f);
    EXPECT_EQ(out[242], 1.0f);
}

// Ramp 1..50, loop 10..20: an output value v was read at element v - 1.
struct GateCase {
    const char* name;
    // Passed as the slot's mode bits when the sample is loaded.
    uint32_t playMode;
    // Pairs of clock and static gate value. The clocks count from 0, so they only fit a host that
    // has not run yet.
    std::vector<std::pair<uint32_t, float>> gate;
    std::vector<std::pair<int, float>> expected;  // clock, output
};

// The loop is 10 elements long, so while it is held the element is 10 + (t - 10) % 10: at t = 34
// that is element 14, output 15. The release at 35 lets the position run on from element 15, and
// element 48 is the last one heard, at t = 68. In the Osc case the release changes nothing: t = 45
// still gives element 15, and only the rise at 53 goes back to element 0.
TEST_F(Playback, GateStateMachine) {
    const std::vector<GateCase> cases = {
        {"End plays once and waits for the gate to fall", sample::kPlayModeEnd,
         {{0, 1.0f}, {60, 0.0f}, {70, 1.0f}},
         {{0, 1.0f}, {48, 49.0f}, {49, 0.0f}, {55, 0.0f}, {65, 0.0f}, {70, 1.0f}, {71, 2.0f}}},
        {"Loop/Rel loops while held and plays on to the end after release", kLoopRel,
         {{0, 1.0f}, {35, 0.0f}},
         {{9, 10.0f}, {10, 11.0f}, {19, 20.0f}, {20, 11.0f}, {34, 15.0f}, {35, 16.0f}, {68, 49.0f}, {69, 0.0f}}},
        {"Released restarts on a rise", kLoopRel,
         {{0, 1.0f}, {5, 0.0f}, {8, 1.0f}},
         {{7, 8.0f}, {8, 1.0f}, {9, 2.0f}}},
        {"Osc keeps looping after release and restarts on a rise", kOsc,
         {{0, 1.0f}, {35, 0.0f}, {53, 1.0f}},
         {{25, 16.0f}, {45, 16.0f}, {52, 13.0f}, {53, 1.0f}}},
    };
    for (const GateCase& c : cases) {
        // A host per case starts the clock at 0 and carries no gate or note state over from the
        // case before.
        host::Host host(44100.0f, 64);
        host::ModuleInstance& player = host.Add("QV_Reelvox_KRV2");
        host::SampleServer samples;
        player.StartDsp();
        samples.Connect(player, kLink);
        samples.LoadFloat(0, Ramp(50), {}, c.playMode);
        // The sample is loaded first and its points are then rewritten in a second load bracket,
        // before the player is switched on, so the first note already sees the 10..20 loop.
        samples.BeginLoad(0);
        samples.SetPoints(0, 0, 50, 10, 20);
        samples.FinishLoad(0);
        player.SetInput(kActive, 1);
        for (const auto& g : c.gate) player.SetInputAt(g.first, kGate, g.second);
        host.Run(128);
        const std::vector<float>& out = player.Output(kOut);
        for (const auto& e : c.expected) EXPECT_EQ(out[static_cast<size_t>(e.first)], e.second) << c.name << " at " << e.first;
    }
}

// The gate arrives as a stream that rises in the middle of a 64-sample block, so the note has to
// start at sample 10 and not at the block's edge.
TEST_F(Playback, StreamingGateStartsTheNoteAtTheRisingSample) {
    Load(Ramp(100));
    std::vector<float> gate(64, 0.0f);
    for (int t = 10; t < 50; ++t) gate[static_cast<size_t>(t)] = 1.0f;
    m.SetSamplesAt(h.Clock(), kGate, gate);
    const std::vector<float> out = Run(64);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], 1.0f);
    EXPECT_EQ(out[49], 40.0f);
    EXPECT_EQ(out[50], 41.0f);  // released in End mode: plays on
}

TEST_F(Playback, AlternateReflectsAtTheBounds) {
    // Exact copy: forward lower..upper-1, the backward pass starts at upper.
    Load(Ramp(40, 0.0f), kLoopRel | kAlternate);
    // One round trip takes 20 samples: t = 10 plays element 10, t = 20 plays element 0, and each
    // bound is heard once per turn rather than twice.
    Loop(0, 40, 0, 10);
    GateAt(h.Clock(), 1.0f);
    std::vector<float> out = Run(24);
    const float expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3};
    for (int t = 0; t < 24; ++t) EXPECT_EQ(out[t], expected[t]) << t;

    // Interpolating: an overshoot of 0.3125 reflects to upper - 0.3125, one of 0 to upper - 1.
    GateAt(h.Clock(), 0.0f);
    Rate(0.9375f);
    // The gate is low for one sample and rises on the next, because a new note needs a rise. The
    // note therefore starts at index 1 of the run, which is the 1 + in the indices below.
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(20);
    EXPECT_EQ(out[1 + 10], 9.375f);
    // Step 11 reaches 11 x 0.9375 = 10.3125, which is 0.3125 past the upper bound of 10, and
    // reflects to 9.6875; the next step moves down by 0.9375 to 8.75.
    EXPECT_EQ(out[1 + 11], 9.6875f);
    EXPECT_EQ(out[1 + 12], 8.75f);
    GateAt(h.Clock(), 0.0f);
    Rate(0.625f);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(24);
    EXPECT_EQ(out[1 + 15], 9.375f);
    // Step 16 lands on 16 x 0.625 = 10 exactly. With no overshoot to reflect, the position becomes
    // 10 - 1 = 9.
    EXPECT_EQ(out[1 + 16], 9.0f);
}

TEST_F(Playback, SixteenBitFullScaleAndTheSumOfTwoChannels) {
    // The fifth element is never heard: End mode stops before the last one, so it is there to let
    // the four values before it play.
    const std::vector<int16_t> left = {32767, -32768, 16384, 0, 0};
    const std::vector<int16_t> right = {32767, -32768, -16384, 1, 0};
    server.LoadInt16(0, left, right);
    m.SetInput(kActive, 1);
    GateAt(h.Clock(), 1.0f);
    std::vector<float> out = Run(4);
    // 16-bit values are divided by 32768, so -32768 gives exactly -1 while 32767 stays just below
    // 1.
    EXPECT_EQ(out[0], 32767.0f / 32768.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_EQ(out[2], 0.5f);

    m.SetInput(kStereoMode, 2);
    GateAt(h.Clock(), 0.0f);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(5);
    // The sum is neither halved nor clipped: two full-scale channels give nearly 2, and 16384 with
    // -16384 cancels to 0.
    EXPECT_EQ(out[1], 2.0f * 32767.0f / 32768.0f);
    EXPECT_EQ(out[2], -2.0f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(out[4], 1.0f / 32768.0f);

    m.SetInput(kStereoMode, 1);
    GateAt(h.Clock(), 0.0f);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(4);
    // The note starts at index 1, so index 3 is element 2 of the right channel: -16384 / 32768 =
    // -0.5.
    EXPECT_EQ(out[3], -0.5f);
}

TEST_F(Playback, EndModeFallsSilentAndSleepsOnce) {
    Load(Ramp(10));
    GateAt(h.Clock(), 1.0f);
    // The note lasts 9 samples and the run 20 blocks, which leaves time for the player to go to
    // sleep and for any second sleep request to be counted.
    const std::vector<float> out = Run(64 * 20);
    EXPECT_EQ(out[8], 9.0f);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(m.Asleep());
    const std::vector<host::StatusReport> statuses = m.StatusesOf(kOut);
    // Run() clears the records first, so these are the note's own reports: streaming at its start
    // and a single change when it falls silent.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].status, PS_STREAMING);
    EXPECT_EQ(statuses[1].status, PS_ONE_CHANGE);
}

TEST_F(Playback, ExactWindowOnAFreshNote) {
    // Rate factors whose float is just inside or outside the copy window; a
    // copy reads whole elements, an interpolation drifts off them.
    const struct {
        float rateFactor;
        bool exact;
    } cases[] = {{0.9999997f, true}, {0.9999996f, false}, {1.00000024f, true}, {1.0000003f, false}, {1.0f, true}};
    // Sample 1000 is far enough in for the drift to show. At 0.9999996 the position is about
    // 0.0004 short by then, while floats just below 1000 are about 0.00006 apart. The 2000
    // elements keep the note from ending first.
    for (const auto& c : cases) {
        host::Host host(44100.0f, 64);
        host::ModuleInstance& player = host.Add("QV_Reelvox_KRV2");
        host::SampleServer samples;
        player.StartDsp();
        samples.Connect(player, kLink);
        samples.LoadFloat(0, Ramp(2000, 0.0f), {}, sample::kPlayModeEnd, c.rateFactor);
        player.SetInput(kActive, 1);
        player.SetInput(kGate, 1.0f);
        host.Run(1024);
        const float at1000 = player.Output(kOut)[1000];
        // Checks both directions: a factor inside the window must give exactly 1000, and one
        // outside it must not.
        EXPECT_EQ(at1000 == 1000.0f, c.exact) << c.rateFactor << " gave " << at1000;
    }
    // Exactly -1.0 copies backward from the end point.
    Load(Ramp(100, 0.0f));
    Rate(-1.0f);
    GateAt(h.Clock(), 1.0f);
    const std::vector<float> out = Run(4);
    // A backward note begins one element below the last: with 100 elements that is element 98,
    // then 97, 96 and 95.
    EXPECT_EQ(out[0], 98.0f);
    EXPECT_EQ(out[3], 95.0f);
}

// Drops the clocks and keeps the values in the order they were reported since the records were
// last cleared.
std::vector<int32_t> StatusValues(const host::ModuleInstance& m) {
    std::vector<int32_t> values;
    for (const host::StatusReport& r : m.StatusesOf(kStatusOut)) values.push_back(r.Int());
    return values;
}

TEST_F(Playback, CountAndPulseStatus) {
    Load(Ramp(100), kLoopRel);
    Loop(0, 100, 10, 20);
    m.SetInput(kStatusMode, 3);
    // The pin takes the value behind the label: in the list "4=3" the label 4 has the value 3.
    m.SetInput(kCountWrap, 3);  // label 4
    h.Run(0);
    GateAt(h.Clock(), 1.0f);
    Run(10 + 10 * 5 + 5);
    // The note starts with 0, reaches the loop start at sample 10 with 1, and the wraps at 20, 30,
    // 40, 50 and 60 give 2, 3, 4, 1 and 2. After 4 the count goes on at 1, not at 0.
    EXPECT_EQ(StatusValues(m), (std::vector<int32_t>{0, 1, 2, 3, 4, 1, 2}));

    // Starting on the loop start counts 1 at once.
    GateAt(h.Clock(), 0.0f);
    Loop(10, 100, 10, 20);
    m.ClearRecords();
    GateAt(h.Clock() + 1, 1.0f);
    // One sample of low gate, then wraps 10, 20 and 30 samples into the note; the 5 extra samples
    // end the run before a fourth wrap.
    h.Run(1 + 10 * 3 + 5);
    EXPECT_EQ(StatusValues(m), (std::vector<int32_t>{1, 2, 3, 4}));

    // Pulse Trigger: one-sample pulses at the note start and after every wrap.
    GateAt(h.Clock(), 0.0f);
    m.SetInput(kStatusMode, 2);
    // Lets the low gate take effect on a sample of its own, so that the gate set at the next clock
    // is a rise, and leaves what it reports out of the records cleared below.
    h.Run(1);
    m.ClearRecords();
    const uint32_t start = h.Clock();
    GateAt(start, 1.0f);
    // The slot still starts on its loop start, so 15 samples hold the note start and exactly one
    // wrap, which makes four reports: two pulses, each with its rise and its fall.
    h.Run(10 + 5);
    const std::vector<host::StatusReport> pulses = m.StatusesOf(kStatusOut);
    ASSERT_EQ(pulses.size(), 4u);
    EXPECT_EQ(pulses[0].clock, start);
    EXPECT_EQ(pulses[0].Int(), 1);
    EXPECT_EQ(pulses[1].clock, start + 1);
    EXPECT_EQ(pulses[1].Int(), 0);
    EXPECT_EQ(pulses[2].clock, start + 10);  // the first sample after the wrap at the loop start
    EXPECT_EQ(pulses[2].Int(), 1);
    EXPECT_EQ(pulses[3].Int(), 0);
}

TEST_F(Playback, GateRetriggerFollowsTheGateWithADropAtEveryPass) {
    Load(Ramp(100), kLoopRel);
    Loop(0, 100, 10, 20);
    m.SetInput(kStatusMode, 1);
    h.Run(0);
    const uint32_t start = h.Clock();
    GateAt(start, 1.0f);
    GateAt(start + 25, 0.0f);  // released inside the loop: plays on to the end point
    Run(200);
    std::vector<std::pair<uint32_t, int32_t>> got;
    for (const host::StatusReport& r : m.StatusesOf(kStatusOut)) got.emplace_back(r.clock - start, r.Int());
    // Reaching the loop start at 10 and the wrap at 20 each pull the output low for one sample.
    // The release at 25 finds the position on element 15, so there is no drop at 30, where the
    // loop would have wrapped. The last 0 comes at the note's end, 99 - 15 = 84 samples after the
    // release.
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        {0, 1}, {10, 0}, {11, 1}, {20, 0}, {21, 1}, {25, 0}, {25 + 99 - 15, 0}};
    EXPECT_EQ(got, expected);
}

TEST_F(Playback, PositionIndicatorUpdatesAtItsRate) {
    // Long enough that End mode does not finish within the 19200 samples played below.
    Load(Ramp(100000), sample::kPlayModeEnd);
    m.SetInput(kPositionMode, 5);
    m.ClearRecords();
    GateAt(h.Clock(), 1.0f);
    h.Run(64 * 300);
    const std::vector<host::StatusReport> updates = m.StatusesOf(kIndicator);
    ASSERT_GE(updates.size(), 3u);
    // 5 Hz at 44100 is 8820 samples. Blocks are 64 long, and the first block edge at or after that
    // is 138 x 64 = 8832.
    EXPECT_EQ(updates[1].clock - updates[0].clock, 8832u);  // 8820 samples, taken at the next call
    // The indicator holds its value between updates: sample 8900 still shows the position taken at
    // 8832, scaled so that 10 is the whole sample.
    EXPECT_NEAR(m.Output(kIndicator)[8900], 10.0f * 8832.0f / 100000.0f, 1e-4);
}

TEST_F(Playback, UserPointsAndZeroCrossingSnap) {
    Load(Ramp(100, 0.0f));
    m.SetInput(kParameters, 1);
    // Percent pins carry a tenth of the percentage, so 10.0 is 100 %. With 100 elements, 5.0 is
    // element 50.
    m.SetInput(kUserStart, 5.0f);  // 50 %
    m.SetInput(kUserEnd, 6.0f);    // 60 %
    GateAt(h.Clock(), 1.0f);
    std::vector<float> out = Run(12);
    EXPECT_EQ(out[0], 50.0f);
    EXPECT_EQ(out[8], 58.0f);
    // The end at 60 % is element 60 and the element before it, 59, is not played, so 58 is the
    // last value heard.
    EXPECT_EQ(out[9], 0.0f);

    // User Start 95 % with Start Shift 10 %: clamped to the last element.
    GateAt(h.Clock(), 0.0f);
    m.SetInput(kUserStart, 9.5f);
    m.SetInput(kUserEnd, 10.0f);
    m.SetInput(kStartShift, 1.0f);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(3);
    // 95 % and 10 % add up to 105 %, past the data; the start is held at element 99, and its value
    // is still heard once.
    EXPECT_EQ(out[1], 99.0f);

    // The slot's start snapped back to the start of its non-negative run.
    host::Host host(44100.0f, 64);
    host::ModuleInstance& player = host.Add("QV_Reelvox_KRV2");
    host::SampleServer samples;
    player.StartDsp();
    samples.Connect(player, kLink);
    samples.LoadFloat(0, {-1, -1, 1, 2, 3, -1, -0.0f, 4, 5, 6, -1, 7}, {},
                      sample::MakeModeBits(sample::kPlayModeEnd, true, false, false));
    samples.BeginLoad(0);
    // The start is element 4. Going back, elements 3 and 2 are not negative and element 1 is, so
    // the note starts on element 2. Sample 7 is then element 9, whose value is 6.
    samples.SetPoints(0, 4, 12, 0, 12);
    samples.FinishLoad(0);
    player.SetInput(kActive, 1);
    player.SetInput(kGate, 1.0f);
    host.Run(8);
    const std::vector<float>& snapped = player.Output(kOut);
    EXPECT_EQ(snapped[0], 1.0f);  // element 2
    EXPECT_EQ(snapped[8 - 1], 6.0f);
}

TEST_F(Playback, StreamingUserEndIsTakenAfreshAtEveryNote) {
    // End mode in User mode, "User End %" streaming: 50 % at the note start,
    // 30 % at the release, 80 % when the next note starts.
    Load(Ramp(100, 0.0f));
    m.SetInput(kParameters, 1);
    const uint32_t c = h.Clock();
    std::vector<float> end(64, 3.0f);
    for (int t = 0; t < 10; ++t) end[static_cast<size_t>(t)] = 5.0f;
    // Only the new entries from 64 on become 8.0; the first 64 keep their 5.0 and 3.0.
    end.resize(200, 8.0f);
    m.SetSamplesAt(c, kUserEnd, end);
    GateAt(c, 1.0f);
    GateAt(c + 10, 0.0f);
    GateAt(c + 64, 1.0f);
    const std::vector<float> out = Run(200);
    // The end is read again at the release: 30 % is element 30, so 28 is the last value heard,
    // although the note began with an end at 50 %.
    EXPECT_EQ(out[28], 28.0f);  // released: plays on to the 30 % end
    EXPECT_EQ(out[29], 0.0f);
    EXPECT_EQ(out[64 + 70], 70.0f);  // the new note ends at 80 %, not at the release's end
    EXPECT_EQ(out[64 + 79], 0.0f);
}

TEST_F(Playback, LoopShiftMovesTheLoopByWholeLengths) {
    // Shifted by 2 the loop is 300..400 and just fits. Shifted by 5 it would be 600..700, past the
    // 400 elements, so it is held at the last whole length that fits, and both indices give the
    // same output.
    for (int index : {2, 5}) {
        host::Host host(44100.0f, 64);
        host::ModuleInstance& player = host.Add("QV_Reelvox_KRV2");
        host::SampleServer samples;
        player.StartDsp();
        samples.Connect(player, kLink);
        samples.LoadFloat(0, Ramp(400, 0.0f), {}, kLoopRel);
        samples.BeginLoad(0);
        samples.SetPoints(0, 0, 400, 100, 200);
        samples.FinishLoad(0);
        player.SetInput(kActive, 1);
        player.SetInput(kLoopShiftIndex, index);
        player.SetInput(kGate, 1.0f);
        host.Run(400);
        const std::vector<float>& out = player.Output(kOut);
        EXPECT_EQ(out[99], 99.0f);
        // The position moves from element 99 straight to the shifted loop; elements 100 to 299 are
        // not heard.
        EXPECT_EQ(out[100], 300.0f) << index;  // loop 100..200 shifted by 2 x 100
        EXPECT_EQ(out[199], 399.0f);
        EXPECT_EQ(out[200], 300.0f);
    }
}

TEST_F(Playback, JumpTakesPlusZeroButNotMinusZero) {
    Load(Ramp(100, 0.0f));
    GateAt(h.Clock(), 1.0f);
    Run(20);
    // -0.0f compares equal to 0.0f, so a plain "at least 0" test would take it as a jump to the
    // start; it has to count as negative and leave the position at 20.
    m.SetInput(kJump, -0.0f);
    std::vector<float> out = Run(1);
    EXPECT_EQ(out[0], 20.0f);
    m.SetInput(kJump, 0.0f);
    out = Run(2);
    EXPECT_EQ(out[0], 0.0f);
    // The pin still holds 0.0 here, yet playing moves on: a value jumps once, when it arrives.
    EXPECT_EQ(out[1], 1.0f);
    m.SetInput(kJump, 5.0f);  // 50 %
    out = Run(1);
    EXPECT_EQ(out[0], 50.0f);
}

TEST_F(Playback, HighRoundsDownwardAndRestoresTheRoundingMode) {
    // A rate whose product rounds up to nearest but down toward minus infinity.
    float rate = 0.0333f;
    float nearest = 0.0f, downward = 0.0f;
    for (int tries = 0; tries < 1000; ++tries) {
        // The product of a float and 10 is exact in long double, so the conversion to float is the
        // only rounding. The volatile keeps that conversion at run time, under the mode that is
        // set at that moment.
        volatile long double x = static_cast<long double>(rate) * 10.0L;
        nearest = static_cast<float>(x);
        std::fesetround(FE_DOWNWARD);
        downward = static_cast<float>(x);
        // Restored inside the loop, so the player later starts from the default mode and the last
        // check below means something.
        std::fesetround(FE_TONEAREST);
        if (nearest != downward) break;
        rate = std::nextafter(rate, 1.0f);
    }
    ASSERT_NE(nearest, downward);
    // Between the elements 0 and 1 the interpolated output equals the fraction of the position, so
    // the second sample shows the rounded step itself.
    Load({0.0f, 1.0f, 1.0f, 1.0f});
    // The rate is given as a stream, and the accuracy pin is left at its default of 1, High.
    m.SetSamplesAt(h.Clock(), kRate, {rate});
    GateAt(h.Clock(), 1.0f);
    const std::vector<float> out = Run(3);
    EXPECT_EQ(out[0], 0.0f);
    uint32_t got, want;
    std::memcpy(&got, &out[1], 4);
    std::memcpy(&want, &downward, 4);
    EXPECT_EQ(got, want);
    // The player ran on this thread, so a rounding mode it left changed would show here.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
}  // namespace reelvox_test
