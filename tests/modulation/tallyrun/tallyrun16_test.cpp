// QV_Tallyrun16 through the host: which index each edge reports, and when.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host.h"
#include "tallyrun16_pins.h"
#include "pin_rows.h"

namespace {

using namespace tallyrun;  // pin indices, which are the slot numbers too

// The values are positions in the "Mode" pin's list, starting at 0, because the tests write them
// to the pin as plain numbers. Reordering them would select different modes without any compile
// error.
enum Mode { kForward, kBack, kFwdBack, kBackFwd, kRandom, kFwdBack2, kBackFwd2 };
// These follow the "Groove Mode" list, where OFF is given the value -1 explicitly, so Sequence is
// 0 and Clock is 1.
constexpr int kGrooveOff = -1, kGrooveSequence = 0, kGrooveClock = 1;

// One pin write. The value is a double so that the same list can carry choice pins and sample
// pins. For voltage pins it is a tenth of the figure in the pin's units: 1.0 on "Delay (ms)" is 10
// ms, and 12.0 on the tempo pin is 120 BPM.
struct Setting {
    int32_t slot;
    double value;
};

// One counter on its own host. Settings go in at clock 0 after the host's
// initial pin events, "Active" ON last.
struct Counter {
    // With initialEvents false the module starts without the host's first round of pin events, so
    // a test can leave a pin untouched. The start-up word cases rely on this to keep the random
    // generator from receiving a seed event.
    explicit Counter(float rate = 44100.0f, int32_t block = 64, bool initialEvents = true)
        : host(rate, block), m(host.Add("QV_Tallyrun16")) {
        m.StartDsp(initialEvents);
    }

    // Sends the settings in list order and returns the counter, so a test can chain settings,
    // activation and pulses in one statement.
    Counter& Set(std::vector<Setting> settings) {
        for (const Setting& s : settings) m.SetInput(s.slot, s.value);
        return *this;
    }
    // Kept apart from Set so that a test can put its range, mode and timing in place before
    // counting begins.
    Counter& Activate() {
        m.SetInput(kActive, 1);
        return *this;
    }
    // One-sample pulses at first, first + period, ...
    Counter& Pulses(uint32_t first, uint32_t period) {
        // The guard on c comes first because the subtraction is unsigned: before the first pulse
        // it would wrap to a huge number that could still be a multiple of the period. The
        // captures are copies since the stream runs after this call returns. A period must be at
        // least 2, or the signal has no low sample between pulses and so no further rising edge.
        m.SetStreamAt(0, kPulseIn, [first, period](uint32_t c) {
            return c >= first && (c - first) % period == 0 ? 1.0f : 0.0f;
        });
        return *this;
    }

    std::vector<host::StatusReport> Reports() const { return m.StatusesOf(kIndexOut); }
    std::vector<int32_t> Indices() const {
        std::vector<int32_t> indices;
        for (const host::StatusReport& r : Reports()) indices.push_back(r.Int());
        return indices;
    }
    // How late each report is for its edge of a pulse train.
    std::vector<int64_t> Lateness(uint32_t first, uint32_t period) const {
        // Reports are paired with edges by position: the n-th report is measured against first + n
        // * period. With first 10 and period 100, a second report at 551 is 441 late. One missing
        // or extra report therefore shifts the later results too. The signed 64-bit type lets an
        // early report show as a negative number.
        std::vector<int64_t> late;
        for (const host::StatusReport& r : Reports())
            late.push_back(static_cast<int64_t>(r.clock) - (first + period * static_cast<uint32_t>(late.size())));
        return late;
    }

    // Must stay declared before m. Members are initialised in declaration order, and m is bound to
    // the module that this host creates.
    host::Host host;
    host::ModuleInstance& m;
};

std::vector<int32_t> Repeat(int32_t value, size_t count) { return std::vector<int32_t>(count, value); }

TEST(Tallyrun16, DescriptorAndPins) {
    Counter c;
    const SEModuleDescriptor& d = c.m.Descriptor();
    EXPECT_STREQ(d.moduleName, "QV_Tallyrun16");
    EXPECT_STREQ(d.uniqueId, "Tallyrun16_QV2008");
    const std::string about = d.aboutText;
    // Only this fragment of the about text is pinned, wherever it stands in the whole text.
    EXPECT_NE(about.find("\nVer:2.92\n\nCounts Pulses/Osc Cycles, Output directly controls Switch/Choice modules etc"),
              std::string::npos);
    EXPECT_EQ(d.sdkVersion, 2240);

    // The list starts at 1 while the reported index starts at 0, so pin value 1 stands for index 0
    // and 64 for index 63.
    const std::string counts =
        "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,"
        "37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64";
    // "Off" takes 0 because it stands first, and the "1=1" that follows restarts the numbering at
    // 1. Both strings must outlive the rows below, which hold only their c_str() pointers.
    const std::string resetList = "Off," + counts;
    const std::vector<test_support::IndexedPinRow> pins = {
        {0, {"Pulse/Osc In", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0}},
        {1, {"Start", DR_INPUT, DT_CHOICE, "1", counts.c_str(), 0}},
        {2, {"End", DR_INPUT, DT_CHOICE, "8", counts.c_str(), 0}},
        {3,
         {"Step", DR_INPUT, DT_CHOICE, "1",
          "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31", 0}},
        {4, {"Mode", DR_INPUT, DT_CHOICE, "0", "Forward,Back,Fwd+Back,Back+Fwd,Random,Fwd+Back2,Back+Fwd2", 0}},
        {5, {"Reset (to)", DR_INPUT, DT_CHOICE, "0", resetList.c_str(), 0}},
        {6, {"Index:Count", DR_OUT, DT_CHOICE, nullptr, nullptr, 0}},
        {7, {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0}},
        {8, {"Random Seed (ratio)", DR_INPUT, DT_FSAMPLE, "1.0", nullptr, 0}},
        {9, {"Humanise (ms)", DR_INPUT, DT_FSAMPLE, "0.0", "100,0,100,0", 0}},
        {10, {"Delay (ms)", DR_INPUT, DT_FSAMPLE, "0.0", "500,0,500,0", 0}},
        {11, {"Groove Mode", DR_INPUT, DT_CHOICE, "1", "OFF=-1,Sequence,Clock", 0}},
        {12, {"Groove 'Clock Mode' Wrap", DR_INPUT, DT_CHOICE, "2", "2=2,4=4,8=8,16=16", 0}},
        {13, {"Groove Depth (%)", DR_INPUT, DT_FSAMPLE, "100.00", "200,0,200,0", 0}},
        {14, {"Tempo_Ref (Groove Shift)", DR_INPUT, DT_FSAMPLE, "120.00", nullptr, 0}},
        {15, {"1: Groove Shift (Beats) +ve only", DR_INPUT, DT_FSAMPLE, "0.0", "1,0,1,0", 0}},
        {16, {"2: Groove Shift", DR_INPUT, DT_FSAMPLE, "0.0", "1,0,1,0", 0}},
        {30, {"16: Groove Shift", DR_INPUT, DT_FSAMPLE, "0.0", "1,0,1,0", 0}},
        {31, {"Play/Transport Reset", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0}},
    };
    // A fatal check, so the lookups by pin number below are not reached when the pin count is
    // wrong.
    ASSERT_EQ(c.m.Pins().size(), 32u);
    ASSERT_EQ(c.m.Pins().size(), static_cast<size_t>(kPinCount));  // the pins header agrees
    EXPECT_TRUE(test_support::PinsMatchAt(c.m, pins));
    // The test constants serve as pin index and as slot number alike, which holds only while the
    // two are equal.
    for (const test_support::IndexedPinRow& e : pins) EXPECT_EQ(c.m.Pin(e.index).slot, e.index);
    // Covers the shift pins left out of the table above: n = 2 is pin 16 and n = 16 is pin 30. Pin
    // 15 is not in the loop because its label is longer.
    for (int32_t n = 2; n <= 16; ++n) EXPECT_EQ(c.m.Pin(14 + n).label, std::to_string(n) + ": Groove Shift");
}

// Every counting mode over ten edges, including pin values no list offers.
TEST(Tallyrun16, IndexSequencePerMode) {
    // Start, end and step are pin values counted from 1; the expected indices are counted from 0.
    struct Case {
        const char* name;
        int32_t start, end, step, mode;
        std::vector<int32_t> indices;
    };
    // Forward wraps around the range: step 3 over four counts gives 0, 3, then 6 - 4 = 2, then 1.
    // Fwd+Back reflects at the ends: step 2 goes 0, 2, then 4 folds back to 2, then 0. Fwd+Back2
    // plays each end twice, a cycle of eight places in which place 4 is index 3 and place 6 is
    // index 1, hence 0, 2, 3, 1. A step larger than end minus start holds the starting index,
    // while one equal to it still moves.
    const std::vector<Case> cases = {
        {"forward", 1, 4, 1, kForward, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"back", 1, 4, 1, kBack, {3, 2, 1, 0, 3, 2, 1, 0, 3, 2}},
        {"fwd+back", 1, 4, 1, kFwdBack, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}},
        {"back+fwd", 1, 4, 1, kBackFwd, {3, 2, 1, 0, 1, 2, 3, 2, 1, 0}},
        {"fwd+back2", 1, 4, 1, kFwdBack2, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
        {"back+fwd2", 1, 4, 1, kBackFwd2, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2}},
        {"start above end, forward", 5, 2, 1, kForward, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
        {"start above end, back", 5, 2, 1, kBack, {4, 3, 2, 1, 4, 3, 2, 1, 4, 3}},
        {"start above end, fwd+back", 5, 2, 1, kFwdBack, {1, 2, 3, 4, 3, 2, 1, 2, 3, 4}},
        {"start above end, back+fwd2", 5, 2, 1, kBackFwd2, {4, 3, 2, 1, 1, 2, 3, 4, 4, 3}},
        {"step equal to the range, forward", 1, 4, 3, kForward, {0, 3, 2, 1, 0, 3, 2, 1, 0, 3}},
        {"step equal to the range, back", 1, 4, 3, kBack, {3, 0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {"step 2, fwd+back", 1, 4, 2, kFwdBack, {0, 2, 2, 0, 2, 2, 0, 2, 2, 0}},
        {"step 2, fwd+back2", 1, 4, 2, kFwdBack2, {0, 2, 3, 1, 0, 2, 3, 1, 0, 2}},
        {"step above the range, forward", 1, 3, 3, kForward, Repeat(0, 10)},
        {"step above the range, back", 1, 3, 3, kBack, Repeat(2, 10)},
        {"step above the range, fwd+back", 1, 3, 3, kFwdBack, Repeat(0, 10)},
        {"step above the range, back+fwd", 1, 3, 3, kBackFwd, Repeat(2, 10)},
        {"step above the range, fwd+back2", 1, 3, 3, kFwdBack2, Repeat(0, 10)},
        {"step above the range, back+fwd2", 1, 3, 3, kBackFwd2, Repeat(2, 10)},
        {"one-count range", 6, 6, 1, kFwdBack, Repeat(5, 10)},
        // Wired values outside the lists take the nearest listed one.
        {"mode above the list", 1, 4, 1, 7, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2}},
        {"mode far above the list", 1, 4, 1, 32767, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2}},
        {"negative mode", 1, 4, 1, -1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"step 0", 1, 4, 0, kForward, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"negative step", 1, 4, -5, kBack, {3, 2, 1, 0, 3, 2, 1, 0, 3, 2}},
        {"step above the list", 1, 64, 100, kForward, {0, 31, 62, 29, 60, 27, 58, 25, 56, 23}},
        {"start and end beyond the list", -32768, 300, 1, kBack, {63, 62, 61, 60, 59, 58, 57, 56, 55, 54}},
        {"start 0", 0, 2, 1, kForward, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        // The casts are needed because braces reject a narrowing conversion from a variable
        // integer to double. Named constants such as kBack pass without one in other tests.
        c.Set({{kStart, double(k.start)}, {kEnd, double(k.end)}, {kStep, double(k.step)}, {kMode, double(k.mode)}})
            .Activate()
            .Pulses(10, 100);
        // The edges fall at 10, 110 and so on up to 910, so 1000 samples hold exactly the ten that
        // the tables list.
        c.host.Run(1000);
        EXPECT_EQ(c.Indices(), k.indices);
        // No delay, humanise or groove shift is set here, so every report must carry the clock of
        // its own edge.
        EXPECT_EQ(c.Lateness(10, 100), std::vector<int64_t>(10, 0));
        for (const host::StatusReport& r : c.Reports()) EXPECT_EQ(r.status, PS_ONE_CHANGE);
    }
}

TEST(Tallyrun16, ResetToMovesTheIndexWithinTheRange) {
    struct Case {
        const char* name;
        int32_t start, end, resetTo;
        int32_t member;  // the pin member afterwards
        std::vector<int32_t> indices;
    };
    // The value is limited to the ordered range and the first index is one less: 20 in 1 to 8
    // becomes 8 and reports 7, and 1 in the reversed range 8 to 3 becomes 3 and reports 2. Zero or
    // less leaves the normal start in place.
    const std::vector<Case> cases = {
        {"inside the range", 1, 8, 5, 5, {4, 5, 6, 7, 0}},
        {"beyond the range", 1, 8, 20, 8, {7, 0, 1, 2, 3}},
        {"below a reversed range", 8, 3, 1, 3, {2, 3, 4, 5, 6}},
        {"off", 1, 8, 0, 0, {0, 1, 2, 3, 4}},
        {"negative counts as off", 1, 8, -3, -3, {0, 1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        c.Set({{kStart, double(k.start)}, {kEnd, double(k.end)}, {kResetTo, double(k.resetTo)}}).Activate().Pulses(10, 100);
        c.host.Run(500);
        EXPECT_EQ(c.Indices(), k.indices);
        // Reads the module's own pin variable: a limited value is written back there, while 0 and
        // -3 stay as they were sent.
        EXPECT_EQ(c.m.Variable<int16_t>(kResetTo), k.member);
    }
    // Later than clock 0 it moves the index at once.
    Counter c;
    c.Activate().Pulses(10, 100);
    // Edges at 10 and 110 report 0 and 1. The move at 150 makes the next edge report 5 itself, not
    // the index after it.
    c.m.SetInputAt(150, kResetTo, 6);
    c.host.Run(400);
    EXPECT_EQ(c.Indices(), (std::vector<int32_t>{0, 1, 5, 6}));
}

TEST(Tallyrun16, TransportResetRestartsAtTheModeStart) {
    // Counting back over 1 to 8 would begin at 7, but "Reset (to)" 5 at clock 0 makes the first
    // three edges report 4, 3, 2. The transport reset at 250 returns to 7, and the streaming event
    // at 420 leaves the run 7, 6, 5, 4 unbroken. The mode change at 620 starts Forward at 0, and
    // repeating it at 720 does not disturb 0, 1, 2.
    Counter c;
    c.Set({{kMode, kBack}, {kResetTo, 5}}).Activate().Pulses(10, 100);
    c.m.SetInputAt(250, kTransportReset, 1.0);  // restarts; "Reset (to)" only applies at clock 0
    c.m.SetInputAt(260, kTransportReset, 0.0);  // falling: nothing
    c.m.SetInputAt(420, kTransportReset, 0.5, PS_STREAMING);  // streaming: nothing
    c.m.SetInputAt(620, kMode, kForward);  // a new mode restarts too
    c.m.SetInputAt(720, kMode, kForward);  // the same mode again: nothing
    c.host.Run(1000);
    EXPECT_EQ(c.Indices(), (std::vector<int32_t>{4, 3, 2, 7, 6, 5, 4, 0, 1, 2}));
}

TEST(Tallyrun16, ActiveOffThenOnWaitsForTheInputToFall) {
    Counter c;
    c.Activate();
    for (const auto& [clock, value] : std::vector<std::pair<uint32_t, double>>{
             {100, 1}, {110, 0}, {200, 1}, {210, 0}, {300, 1}, {400, 0}, {500, 1}, {510, 0}})
        c.m.SetInputAt(clock, kPulseIn, value);
    // The input rises at 300 while the counter is off and is still high when it comes back on at
    // 320. It must fall at 400 before the rise at 500 counts. That edge reports 0 and not 2, since
    // switching on restarts the count.
    c.m.SetInputAt(250, kActive, 0);
    c.m.SetInputAt(320, kActive, 1);  // the input is high here: no edge yet
    c.host.Run(600);
    const std::vector<host::StatusReport> reports = c.Reports();
    // Fatal, because the lines below index three reports directly.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].clock, 100u);
    EXPECT_EQ(reports[1].clock, 200u);
    EXPECT_EQ(reports[2].clock, 500u);
    EXPECT_EQ(c.Indices(), (std::vector<int32_t>{0, 1, 0}));
}

TEST(Tallyrun16, Sleeping) {
    {
        SCOPED_TRACE("inactive: asks at once");
        // "Active" defaults to OFF, so a counter that is merely started has nothing to do.
        Counter c;
        c.host.Run(64);
        EXPECT_TRUE(c.m.Asleep());
        EXPECT_EQ(c.m.CountDsp(DSPREQ_SLEEP), 1);
    }
    {
        SCOPED_TRACE("static input: after block size + 1 samples");
        Counter c;
        c.Activate();
        // With 64-sample blocks the countdown is 65 samples, so the counter is still awake after
        // the first block and falls asleep within the second.
        c.host.Run(64);
        EXPECT_FALSE(c.m.Asleep());
        c.host.Run(64);
        EXPECT_TRUE(c.m.Asleep());
        // An edge wakes it and counts; it sleeps again later.
        c.m.SetInputAt(300, kPulseIn, 1.0);
        // The run covers clocks 128 to 528, which leaves more than a full countdown after the edge
        // at 300.
        c.host.Run(400);
        EXPECT_EQ(c.Indices(), (std::vector<int32_t>{0}));
        EXPECT_TRUE(c.m.Asleep());
    }
    {
        SCOPED_TRACE("streaming input: stays awake");
        Counter c;
        c.Activate().Pulses(10, 100);
        c.host.Run(1000);
        EXPECT_EQ(c.m.CountDsp(DSPREQ_SLEEP), 0);
    }
}

TEST(Tallyrun16, ModeChosenWhileOffKeepsAStreamingInputCountingWhenOn) {
    // The mode selection has already run while off, so switching on selects
    // nothing; the counter must still stay awake for its streaming input.
    Counter c;
    // The edges at 10, 110 and 210 are cleared from the records. The one at 310 reports 3 before
    // the counter goes off at 350, and the one at 410 is lost. The fifteen from 510 to 1910 then
    // count back from 7.
    c.Activate().Pulses(10, 100);
    c.host.Run(300);
    c.m.SetInputAt(350, kActive, 0);
    c.m.SetInputAt(400, kMode, kBack);
    c.m.SetInputAt(450, kActive, 1);
    c.m.ClearRecords();
    c.host.Run(1700);
    EXPECT_FALSE(c.m.Asleep());
    EXPECT_EQ(c.Indices(), (std::vector<int32_t>{3, 7, 6, 5, 4, 3, 2, 1, 0, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(Tallyrun16, DelayInSamples) {
    Counter c(44100.0f);
    c.Set({{kDelay, 1.0}}).Activate().Pulses(10, 100);  // 10 ms
    // Only the edges have to fall inside the run. A report is recorded with its due clock even
    // when that lies beyond the end: the edge at 410 is due at 851.
    c.host.Run(500);
    EXPECT_EQ(c.Lateness(10, 100), std::vector<int64_t>(5, 441));
}

// At 800 Hz one ms is 8 samples, so these amounts land on halves.
TEST(Tallyrun16, HumaniseAndDelayRoundTiesToEven) {
    struct Case {
        double humanise, delay;
        int64_t late;
    };
    // At this rate 1.0 on either pin is 10 ms, or 8 samples. A delay of 0.0625 gives 0.5, which
    // rounds to 0; 0.1875 gives 1.5 and 0.3125 gives 2.5, which both round to 2. Negative amounts
    // act by their size. Humanise is halved by r: 0.625 gives 2.5, and with a delay of 0.25 the
    // sum 4.5 rounds to 4.
    const std::vector<Case> cases = {
        {0.0, 0.0625, 0}, {0.0, 0.1875, 2}, {0.0, 0.3125, 2}, {0.0, -0.3125, 2},
        // Seed 0: every step gives r = 0.5, half the humanise amount.
        {0.125, 0.0, 0}, {0.375, 0.0, 2}, {0.625, 0.0, 2}, {0.625, 0.25, 4}, {-1.25, 0.0, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "humanise " << k.humanise << " delay " << k.delay);
        Counter c(800.0f);
        c.Set({{kRandomSeed, 0.0}, {kHumanise, k.humanise}, {kDelay, k.delay}}).Activate().Pulses(10, 100);
        c.host.Run(500);
        EXPECT_EQ(c.Lateness(10, 100), std::vector<int64_t>(5, k.late));
    }
}

// Humanise 100 ms at 44100 Hz: 4410 × r per call, the same for every edge
// of one call. Four edges per 64-sample call.
TEST(Tallyrun16, HumaniseFollowsTheSeed) {
    // Each perCall entry is the lateness shared by the edges of one 64-sample call, so a draw per
    // edge instead of per call would fail here. With seed 0, r stays at 0.5 and the result is 4410
    // / 2 = 2205.
    struct Case {
        const char* name;
        bool startupWords;
        double seed;
        std::vector<int64_t> perCall;
    };
    const std::vector<Case> cases = {
        {"seed 10 V", false, 1.0, {3700, 1947, 3793, 331, 3160, 1288, 2832, 588}},
        {"initial seed 1 V", false, 0.1, {2635, 2977, 4064, 1117, 3670, 2587, 1883, 2888}},
        {"start-up words", true, 0.0, {3700, 1947, 3793, 331, 3160, 1288, 2832, 592}},
        {"seed 0", false, 0.0, std::vector<int64_t>(8, 2205)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c(44100.0f, 64, !k.startupWords);
        if (k.startupWords) {
            // Only the pins it needs, so no seed event arrives.
            c.Set({{kStart, 1}, {kEnd, 64}, {kStep, 1}, {kMode, kForward}});
        } else {
            c.Set({{kRandomSeed, k.seed}});
        }
        c.Set({{kHumanise, 10.0}}).Activate().Pulses(3, 16);
        c.host.Run(64 * 8);
        std::vector<int64_t> expected;
        // Pulses at 3, 19, 35 and 51 put four edges in every call, so each value is repeated four
        // times to line up with the reports.
        for (int64_t late : k.perCall) expected.insert(expected.end(), 4, late);
        EXPECT_EQ(c.Lateness(3, 16), expected);
    }
}

// Random over 1 to 64: each edge draws before it reports.
TEST(Tallyrun16, RandomIndicesFollowTheSeed) {
    // These sequences pin the generator's exact order of draws. An extra or missing draw anywhere
    // on the way to a report would shift the whole list.
    struct Case {
        const char* name;
        bool startupWords;
        double seed;
        std::vector<int32_t> indices;
    };
    const std::vector<Case> cases = {
        {"seed 10 V", false, 1.0, {3, 7, 42, 20, 49, 61, 16, 50, 35, 22, 28, 22}},
        {"seed -10 V", false, -1.0, {11, 23, 19, 28, 17, 21, 6, 29, 8, 11, 50, 46}},
        {"initial seed 1 V", false, 0.1, {44, 54, 20, 61, 50, 25, 56, 63, 24, 56, 49, 26}},
        {"start-up words", true, 0.0, {61, 57, 32, 7, 9, 49, 43, 29, 45, 47, 3, 50}},
        {"seed 0: r = 0.5, 31.5 rounds to even", false, 0.0, Repeat(32, 12)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c(44100.0f, 64, !k.startupWords);
        // Sent in both kinds of case, because without the initial events the range and mode have
        // to be set here as well.
        c.Set({{kStart, 1}, {kEnd, 64}, {kStep, 1}, {kMode, kRandom}});
        if (!k.startupWords) c.Set({{kRandomSeed, k.seed}});
        c.Activate().Pulses(10, 100);
        c.host.Run(1200);
        EXPECT_EQ(c.Indices(), k.indices);
    }
    // With r fixed at 0.5 the draw lands on the middle of the range, halves to even.
    struct Middle {
        int32_t start, end, index;
    };
    // The whole position is rounded, not just the offset from the lower end. For 5 to 2 the
    // indices run from 1 to 4, and 1 + 1.5 = 2.5 gives 2; rounding 1.5 on its own first would give
    // 3.
    for (const Middle& k : std::vector<Middle>{{1, 4, 2}, {1, 6, 2}, {1, 8, 4}, {3, 8, 4}, {5, 2, 2}, {7, 7, 6}}) {
        SCOPED_TRACE(::testing::Message() << k.start << " to " << k.end);
        Counter c;
        c.Set({{kStart, double(k.start)}, {kEnd, double(k.end)}, {kMode, kRandom}, {kRandomSeed, 0.0}})
            .Activate()
            .Pulses(10, 100);
        c.host.Run(300);
        EXPECT_EQ(c.Indices(), Repeat(k.index, 3));
    }
}

// Half a beat at 120 BPM and 48 kHz is 12000 samples.
TEST(Tallyrun16, SequenceGrooveShiftsTheChosenIndex) {
    Counter c(48000.0f, 1024);
    // Only the third shift is set, so only index 2 is late. Its report is due at 14100, after
    // those of later edges, yet it keeps its third place in the records, which is what Lateness
    // relies on.
    c.Set({{kGrooveMode, kGrooveSequence}, {kFirstShift + 2, 0.05}}).Activate().Pulses(100, 1000);
    c.host.Run(10000);
    EXPECT_EQ(c.Indices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(c.Lateness(100, 1000), (std::vector<int64_t>{0, 0, 12000, 0, 0, 0, 0, 0, 0, 0}));
}

// Shift k is (k − 1)/256 of a beat in volts: at 150 BPM and 48 kHz that is
// 750 × (k − 1) samples, so each report shows which shift it used.
TEST(Tallyrun16, GrooveShiftTable) {
    // At 150 BPM a beat is 0.4 s, or 19200 samples. A pin value of 1/256 means 10/256 of a beat,
    // which is 750 samples. Dividing by a power of two keeps the shifts exact, so the lateness can
    // be compared as whole numbers.
    auto withShifts = [](Counter& c) {
        for (int32_t k = 1; k <= 16; ++k) c.m.SetInput(kFirstShift + k - 1, (k - 1) / 256.0);
        c.Set({{kTempo, 15.0}});
    };
    struct Case {
        int32_t wrap;
        int32_t cycle;  // the wrap it acts as
    };
    // Wired wraps outside the list take the nearest listed end.
    for (const Case& k : std::vector<Case>{{2, 2}, {4, 4}, {8, 8}, {16, 16}, {0, 2}, {-7, 2}, {17, 16}, {1000, 16}}) {
        SCOPED_TRACE(::testing::Message() << "clock mode, wrap " << k.wrap);
        Counter c(48000.0f, 1024);
        withShifts(c);
        // Counting back separates the shift from the index: the indices fall from 7, while the
        // shifts must still climb from the first one with every edge.
        c.Set({{kGrooveMode, kGrooveClock}, {kGrooveWrap, double(k.wrap)}, {kMode, kBack}}).Activate().Pulses(10, 1000);
        c.host.Run(20 * 1000);
        std::vector<int64_t> expected;
        // Twenty edges go past the longest cycle of 16, so the return to the first shift shows for
        // every wrap. Wrap 4 gives 0, 750, 1500, 2250, then 0 again.
        for (int64_t n = 0; n < 20; ++n) expected.push_back(750 * (n % k.cycle));
        EXPECT_EQ(c.Lateness(10, 1000), expected);
    }
    {
        SCOPED_TRACE("clock mode restarts at shift 1 with a mode selection");
        Counter c(48000.0f, 1024);
        withShifts(c);
        c.Set({{kGrooveMode, kGrooveClock}, {kGrooveWrap, 4}}).Activate().Pulses(10, 1000);
        // Falls between the edges at 2010 and 3010. Without the restart the fourth edge would use
        // shift 4 and be 2250 late instead of 0.
        c.m.SetInputAt(2500, kTransportReset, 1.0);
        c.host.Run(6000);
        EXPECT_EQ(c.Lateness(10, 1000), (std::vector<int64_t>{0, 750, 1500, 0, 750, 1500}));
    }
    {
        SCOPED_TRACE("sequence mode: shift by index, all 16, whatever the wrap");
        Counter c(48000.0f, 1024);
        withShifts(c);
        // Step 3 takes the index beyond 15, so the shift has to be taken modulo 16: the seventh
        // edge reports index 18 and uses shift 3, which is 1500 samples. The wrap of 2 must have
        // no effect on this.
        c.Set({{kGrooveMode, kGrooveSequence}, {kGrooveWrap, 2}, {kEnd, 64}, {kStep, 3}}).Activate().Pulses(10, 1000);
        c.host.Run(10 * 1000);
        std::vector<int64_t> expected;
        for (int64_t n = 0; n < 10; ++n) expected.push_back(750 * ((3 * n) % 16));
        EXPECT_EQ(c.Lateness(10, 1000), expected);
    }
    {
        SCOPED_TRACE("off, and a wired groove mode below the list");
        for (double mode : {double(kGrooveOff), -9.0}) {
            Counter c(48000.0f, 1024);
            withShifts(c);
            c.Set({{kGrooveMode, mode}}).Activate().Pulses(10, 1000);
            c.host.Run(4000);
            EXPECT_EQ(c.Lateness(10, 1000), std::vector<int64_t>(4, 0));
        }
    }
}

// Tempo 0 or NaN: no groove shift. Amounts too large for the clock: the
// report lands as late as the clock allows, never in the past.
TEST(Tallyrun16, ReportClocksStayValid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Clocks are 32 bits and wrap, so a report more than half the range ahead would look like one
    // in the past. The largest signed value is the furthest distance that still reads as later.
    constexpr int64_t kLatest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        double tempo, depth, delay;
        int64_t late;  // from the start of the call that saw the edge
    };
    // The plain groove amount here is half a beat at 120 BPM, 12000 samples, added to the edge's
    // offset of 10. A negative tempo or delay counts by its size, so minus infinity also ends at
    // the limit. A NaN delay drops out and leaves the groove shift in force, while a NaN depth
    // removes the shift.
    const std::vector<Case> cases = {
        {"tempo 0", 0.0, 10.0, 0.0, 10},
        {"negative tempo 0", -0.0, 10.0, 0.0, 10},
        {"tempo NaN", nan, 10.0, 0.0, 10},
        {"depth NaN", 12.0, nan, 0.0, 10},
        {"depth infinite", 12.0, inf, 0.0, kLatest},
        {"tempo tiny", 1e-30, 10.0, 0.0, kLatest},
        {"negative tempo", -12.0, 10.0, 0.0, 10 + 12000},
        {"delay NaN", 12.0, 10.0, nan, 10 + 12000},
        {"delay huge", 12.0, 10.0, 1e30, kLatest},
        {"delay infinite", 12.0, 10.0, -inf, kLatest},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c(48000.0f);
        // Both shifts are set because clock mode alternates between the first two at the default
        // wrap of 2.
        c.Set({{kGrooveMode, kGrooveClock}, {kFirstShift, 0.05}, {kFirstShift + 1, 0.05}, {kTempo, k.tempo}, {kGrooveDepth, k.depth}, {kDelay, k.delay}})
            .Activate()
            .Pulses(10, 64);
        c.host.Run(64 * 3);
        const std::vector<host::StatusReport> reports = c.Reports();
        ASSERT_EQ(reports.size(), 3u);
        // The pulse period equals the block size, so every edge sits 10 samples into its call and
        // one expected value fits all three reports. The unsigned subtraction gives the distance
        // from the start of the call.
        for (const host::StatusReport& r : reports)
            EXPECT_EQ(static_cast<int64_t>(static_cast<uint32_t>(r.clock - r.requestClock)), k.late);
    }
    {
        SCOPED_TRACE("near the clock's wrap");
        host::Host h(48000.0f, 64);
        // Starts 256 samples before the clock wraps, so the 512-sample run has edges on both sides
        // of the wrap. The host is built by hand because Counter would have started the module
        // before the clock could be set.
        h.SetClock(0xFFFFFF00u);
        host::ModuleInstance& m = h.Add("QV_Tallyrun16");
        m.StartDsp();
        m.SetInput(kActive, 1);
        m.SetInput(kDelay, 1e30);
        m.SetStreamAt(h.Clock(), kPulseIn, [](uint32_t c) { return c % 100 == 0 ? 1.0f : 0.0f; });
        h.Run(512);
        // Without this check the loop below would pass when nothing was reported at all.
        ASSERT_FALSE(m.StatusesOf(kIndexOut).empty());
        for (const host::StatusReport& r : m.StatusesOf(kIndexOut)) EXPECT_EQ(r.clock - r.requestClock, 0x7FFFFFFFu);
    }
}

TEST(Tallyrun16, WiredValuesKeepTheIndexInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double seed : {nan, inf, -inf, 1e30, -1e30, 3e9}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Counter c;
        c.Set({{kStart, 3}, {kEnd, 10}, {kMode, kRandom}, {kRandomSeed, seed}}).Activate().Pulses(10, 20);
        c.host.Run(2000);
        // One edge every 20 samples gives 100 in the run, so an unusable seed must not cost a
        // report either. Start 3 and end 10 allow indices 2 to 9.
        ASSERT_EQ(c.Indices().size(), 100u);
        for (int32_t index : c.Indices()) {
            EXPECT_GE(index, 2);
            EXPECT_LE(index, 9);
        }
    }
    {
        SCOPED_TRACE("active above the list counts as on");
        Counter c;
        c.Set({{kActive, 5}}).Pulses(10, 100);
        c.host.Run(300);
        EXPECT_EQ(c.Indices(), (std::vector<int32_t>{0, 1, 2}));
    }
    // The index left over from the old range is limited to the nearest end of the new one. Forward
    // stands ready to report 40 after forty edges: in 1 to 2 that becomes 1, followed by 0, and in
    // 50 to 60 it becomes 49, then 50.
    struct Shrink {
        int32_t mode, start, end;
        std::vector<int32_t> after;
    };
    // Forty edges into 1 to 64, then the range moves: the next index is inside the new one.
    for (const Shrink& k : std::vector<Shrink>{{kForward, 1, 2, {1, 0, 1}},
                                               {kBack, 1, 2, {1, 0, 1}},
                                               {kFwdBack, 1, 2, {1, 0, 1}},
                                               {kFwdBack2, 1, 2, {1, 0, 1}},
                                               {kBackFwd2, 1, 2, {1, 0, 1}},
                                               {kForward, 50, 60, {49, 50, 51}},
                                               {kFwdBack2, 50, 60, {49, 50, 51}}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " to " << k.start << ".." << k.end);
        Counter c;
        c.Set({{kEnd, 64}, {kMode, double(k.mode)}}).Activate().Pulses(10, 100);
        // The fortieth edge is at 3910 and the next at 4010, so both range pins change between
        // edges and the counter does not report with only one of them moved.
        c.host.Run(4000);
        c.m.SetInput(kStart, k.start);
        c.m.SetInput(kEnd, k.end);
        // Drops the forty earlier reports, leaving only the three edges after the change to
        // compare.
        c.m.ClearRecords();
        c.host.Run(300);
        EXPECT_EQ(c.Indices(), k.after);
    }
}

}  // namespace
