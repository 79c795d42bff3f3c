/*
 * Runs a module that reports a loaded sample's points, loop measurements and length, inside a test
 * host with a test sample server. The fixture starts the module, connects the server to its link
 * input, runs one block and clears the records, so a test sees what it causes itself. A test then
 * loads a slot, sets its points, selects it by index and runs a block. Float outputs are read from
 * recorded samples, choice outputs from the module's variables, and statuses from the host's
 * record. Two derived fixtures repeat a reading with the table at awkward addresses, and the last
 * test compares the pins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "probefacts_pins.h"
#include "sample_server.h"
#include "pin_rows.h"

namespace {

using host::SampleServer;
using namespace probefacts;  // pin indices, which are the slot numbers too

// The host's block size and the usual length of a run. The module writes new values for one block,
// so a run of this length takes it from an event at the block's start to sleep.
constexpr int32_t kBlock = 64;
// Compared as a whole vector, so a missing, doubled or reordered status fails. The order is not
// that of the pin table, where Start % comes first among the outputs.
const std::vector<int32_t> kStatusOrder = {kZeroCross, kPlayMode, kLoopMode, kStart, kEnd, kLoopStart, kLoopEnd,
                                           kLoopFraction, kTotalTime, kMonoStereo, kMaxLoopIndex, kScaler, kLoopSize};

struct Report : testing::Test {
    // The default argument lets TEST_F create the fixture with no arguments, while derived
    // fixtures pass a placement of their own.
    explicit Report(SampleServer::Placement placement = SampleServer::Placement::Anywhere)
        : server(placement), module(h.Add("QV_Probefacts_KRV2")) {}

    void SetUp() override {
        module.StartDsp();
        server.Connect(module, kLink);
        h.Run(kBlock);
        module.ClearRecords();
    }

    // Sends the slot index, which counts from 0 although the pin's list starts at "1", and runs a
    // block so that the outputs are written on return. Selecting the index already held reads
    // nothing; to get a new reading there, reload the slot.
    void Select(int32_t index) {
        module.SetInput(kSampleNumber, index);
        h.Run(kBlock);
    }
    // Takes the newest recorded sample, so at least one sample must have run since the records
    // were cleared: back() on an empty vector is undefined.
    float Last(int32_t slot) { return module.Output(slot).back(); }
    // Choice outputs are 16-bit variables rather than sample buffers, so this gives the state
    // after the run and cannot show an earlier one.
    int16_t Choice(int32_t slot) { return module.Variable<int16_t>(slot); }
    std::vector<int32_t> StatusSlots() const {
        std::vector<int32_t> slots;
        for (const host::StatusReport& r : module.Statuses()) slots.push_back(r.slot);
        return slots;
    }

    // Must stay declared above module: members are constructed in declaration order, and module is
    // a reference obtained from h.Add.
    host::Host h{44100.0f, kBlock};
    SampleServer server;
    host::ModuleInstance& module;
};

// Every element has the same value. The tests that use it depend on the number of frames, not on
// the sample data.
std::vector<float> Ramp(int32_t frames, float from = 0.1f) { return std::vector<float>(static_cast<size_t>(frames), from); }

TEST_F(Report, LoadedFloatSlotGivesEveryOutputAndItsStatuses) {
    // In the mode bits the second argument becomes Locate Zero Crossing and the fourth the loop
    // mode, here 1 for Alternate.
    server.LoadFloat(2, Ramp(1000), {}, sample::MakeModeBits(sample::kPlayModeLoopRelease, false, false, true));
    server.SetPoints(2, 100, 1000, 250, 750);
    // Read as an unsigned 32-bit fraction this is 0.75, reported as 0.075. Taken as a signed
    // number it would be -0.25.
    server.Slot(2).loop_fraction = 0xC0000000u;
    server.Announce();
    // Lets the link's own statuses pass before the records are cleared, so what is recorded
    // afterwards comes from the change of sample number alone.
    h.Run(kBlock);
    module.ClearRecords();
    // Ten samples into the next block, so the clock check below proves that the statuses carry the
    // event's time and not the start of the block.
    const uint32_t clock = h.Clock() + 10;
    module.SetInputAt(clock, kSampleNumber, 2);
    h.Run(kBlock);

    // Percent outputs run from 0 to 10 for 0 to 100 %: start 100 of 1000 frames is 10 % and gives
    // 1.0.
    EXPECT_FLOAT_EQ(Last(kStart), 1.0f);
    EXPECT_FLOAT_EQ(Last(kEnd), 10.0f);
    EXPECT_FLOAT_EQ(Last(kLoopStart), 2.5f);
    EXPECT_FLOAT_EQ(Last(kLoopEnd), 7.5f);
    EXPECT_FLOAT_EQ(Last(kLoopFraction), 0.075f);  // not negative
    EXPECT_EQ(Choice(kLoopMode), 1);
    EXPECT_EQ(Choice(kPlayMode), 4);
    EXPECT_EQ(Choice(kZeroCross), 0);
    EXPECT_EQ(Choice(kMaxLoopIndex), 0);  // 750 samples to the end hold one loop of 500
    EXPECT_FLOAT_EQ(Last(kScaler), 0.1f);
    // Seconds are divided by ten as well: 1000 frames / 44100 / 10.
    EXPECT_FLOAT_EQ(Last(kTotalTime), static_cast<float>(1000.0L / 441000.0L));
    EXPECT_EQ(Choice(kMonoStereo), 0);
    // The size is taken in bytes and scaled by 0.025: 500 samples * 4 bytes * 0.025 = 50.
    EXPECT_FLOAT_EQ(Last(kLoopSize), 50.0f);  // 500 float samples

    EXPECT_EQ(StatusSlots(), kStatusOrder);
    for (const host::StatusReport& r : module.Statuses()) {
        EXPECT_EQ(r.status, PS_ONE_CHANGE);
        EXPECT_EQ(r.clock, clock);
    }
    // The choice outputs changed when their status went out.
    EXPECT_EQ(module.StatusesOf(kPlayMode).at(0).Int(), 4);
}

TEST_F(Report, Int16StereoSlotAndRateFactor) {
    server.LoadInt16(0, std::vector<int16_t>(44100, 5), std::vector<int16_t>(44100, -5),
                     sample::kPlayModeOsc, 0.5f);
    server.SetPoints(0, 0, 44100, 44100 - 10000, 44100 - 9000);
    Select(0);
    EXPECT_EQ(Choice(kMonoStereo), 1);
    EXPECT_EQ(Choice(kPlayMode), 5);
    EXPECT_EQ(Choice(kLoopMode), 0);
    // The loop runs from 34100 to 35100, and the 10000 samples from its start to the end hold ten
    // loops of 1000. The highest index is one less, 9, and the scaler is the loop count over ten,
    // 1.0.
    EXPECT_EQ(Choice(kMaxLoopIndex), 9);
    EXPECT_FLOAT_EQ(Last(kScaler), 1.0f);
    EXPECT_FLOAT_EQ(Last(kLoopSize), 50.0f);  // 1000 samples of 2 bytes
    // 44100 frames last two seconds at rate factor 0.5, which is 0.2 on the output. In
    // milliseconds the same length reads 2000 / 10 = 200.
    EXPECT_FLOAT_EQ(Last(kTotalTime), 0.2f);  // seconds at half the rate
    module.SetInput(kTimeMode, 1);
    h.Run(kBlock);
    EXPECT_FLOAT_EQ(Last(kTotalTime), 200.0f);
}

TEST_F(Report, TotalTimeAtUnitRate) {
    server.LoadFloat(5, Ramp(44100));
    Select(5);
    EXPECT_FLOAT_EQ(Last(kTotalTime), 0.1f);
    module.ClearRecords();
    module.SetInput(kTimeMode, 1);
    h.Run(kBlock);
    EXPECT_FLOAT_EQ(Last(kTotalTime), 100.0f);
    EXPECT_EQ(StatusSlots(), kStatusOrder);  // a Time Mode status re-sends everything
}

TEST_F(Report, MillisecondsAreTheStoredSecondsTimesAThousand) {
    // Lengths whose seconds, once stored as float, scale to another float
    // than the exact length in milliseconds would round to.
    for (int32_t frames : {5, 10, 25, 31}) {
        SCOPED_TRACE(frames);
        server.LoadFloat(6, Ramp(frames));
        // Puts the mode back to seconds, since the previous pass of the loop left it at
        // milliseconds.
        module.SetInput(kTimeMode, 0);
        Select(6);
        const float seconds = Last(kTotalTime);
        // Exact comparison on purpose: EXPECT_FLOAT_EQ accepts a few units in the last place,
        // which would hide the rounding difference tested here.
        EXPECT_EQ(seconds, static_cast<float>(frames / 441000.0L));
        module.SetInput(kTimeMode, 1);
        h.Run(kBlock);
        EXPECT_EQ(Last(kTotalTime), static_cast<float>(1000.0 * seconds));
    }
}

// The maximum index is the number of whole loops between loop start and sample end, minus one. The
// scaler is that index plus one, over ten, so it follows the saturated value: 32768 / 10 = 3276.8.
// With reversed points 900 and 100 the distance is 800, and 800 * 4 * 0.025 = 80, but the 100
// samples left hold no loop, which gives -1.
TEST_F(Report, LoopMeasurementEdges) {
    struct Case {
        int32_t frames, loopStart, loopEnd;
        int16_t maxIndex;
        float scaler, loopSize;
    };
    const Case cases[] = {
        {1000, 0, 1000, 0, 0.1f, 100.0f},
        {1000, 400, 400, 0, 0.0f, 0.0f},       // zero-length loop: no division, both 0
        {1000, 900, 100, -1, 0.0f, 80.0f},     // reversed points: the distance, from the loop start
        {1000, 600, 100, -1, 0.0f, 50.0f},     // not even one loop fits after the start
        {100000, 0, 1, 32767, 3276.8f, 0.1f},  // saturates at the 16-bit limit
    };
    // Each case gets a slot of its own, so Select changes the index each time and reads the points
    // set just before it.
    int32_t index = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " " << c.loopStart << " " << c.loopEnd);
        server.LoadFloat(index, Ramp(c.frames));
        server.SetPoints(index, 0, c.frames, c.loopStart, c.loopEnd);
        Select(index);
        EXPECT_EQ(Choice(kMaxLoopIndex), c.maxIndex);
        EXPECT_FLOAT_EQ(Last(kScaler), c.scaler);
        EXPECT_FLOAT_EQ(Last(kLoopSize), c.loopSize);
        ++index;
    }
}

TEST_F(Report, ZeroCrossingSearchMovesTheLoop) {
    //                          0     1     2     3     4     5     6     7     8     9
    std::vector<float> samples{-0.1f, 0.1f, 0.2f, -0.3f, -0.2f, 0.4f, 0.5f, -0.6f, 0.2f, 0.3f};
    // With the search on, the loop start moves back and the loop end forward to the nearest
    // element where the data rises from negative to positive: here 1, 5 and 8. The fall at 3 is
    // not taken.
    server.LoadFloat(1, samples, {}, sample::MakeModeBits(sample::kPlayModeLoopRelease, true, false, false));
    server.SetPoints(1, 0, 10, 6, 4);  // loop start 6 snaps back to 5, loop end 4 forward to 5
    Select(1);
    EXPECT_EQ(Choice(kZeroCross), 1);
    EXPECT_FLOAT_EQ(Last(kLoopSize), 0.0f);  // both on element 5
    EXPECT_FLOAT_EQ(Last(kLoopStart), 6.0f);  // the percentages show the stored points
    // Index 1 stays selected, so the slot is reloaded to get a new serial. An announcement with an
    // unchanged serial is ignored, as the event table test shows.
    server.LoadFloat(1, samples, {}, sample::MakeModeBits(sample::kPlayModeLoopRelease, true, false, false));
    server.SetPoints(1, 0, 10, 9, 2);  // start back to 8; end: from 2 over 3,4 to 5
    server.Announce();
    h.Run(kBlock);
    // Elements 5 and 8 are 3 samples apart, of 4 bytes each.
    EXPECT_FLOAT_EQ(Last(kLoopSize), 3 * 4 * 0.025f);
    EXPECT_EQ(Choice(kMaxLoopIndex), -1);  // 2 samples after the start, loop of 3

    // No crossing before the loop start nor after the loop end: the data's bounds.
    server.LoadFloat(2, {0.1f, 0.2f, 0.3f, 0.4f}, {}, sample::MakeModeBits(sample::kPlayModeEnd, true, false, false));
    // The start falls back to 0 and the end to 4, so the loop covers all four samples and fits
    // exactly once, index 0.
    server.SetPoints(2, 0, 4, 2, 3);
    Select(2);
    EXPECT_FLOAT_EQ(Last(kLoopSize), 4 * 4 * 0.025f);
    EXPECT_EQ(Choice(kMaxLoopIndex), 0);
}

TEST_F(Report, SleepsAfterOneBlockOfNewValues) {
    // After start: one block, then asleep.
    EXPECT_TRUE(module.Asleep());
    server.LoadFloat(3, Ramp(100));
    module.ClearRecords();
    Select(3);
    EXPECT_EQ(module.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(module.Asleep());
    EXPECT_FLOAT_EQ(module.Output(kEnd).at(0), 10.0f);  // written from the event on
    // An evaluation in the middle of a block writes on to the countdown's end.
    module.ClearRecords();
    // The countdown restarts at sample 32 and lasts a block, to sample 96. That is inside the
    // second block, hence the run of two.
    module.SetInputAt(h.Clock() + 32, kTimeMode, 1);
    h.Run(2 * kBlock);
    EXPECT_EQ(module.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(module.Asleep());
}

TEST_F(Report, OutOfRangeIndexHoldsTheNoSlotValues) {
    server.LoadFloat(4, Ramp(1000));
    // Points unlike the no-slot values, so that the change at sample 10 shows: start 5.0 becomes
    // 0, end 6.0 becomes 10, and the total time goes from about 0.0023 to 0.1. The loop size of
    // 100 samples, 10.0, is the one value that stays.
    server.SetPoints(4, 500, 600, 700, 800);
    module.SetInput(kSampleNumber, 4);
    module.SetInputAt(h.Clock() + 10, kSampleNumber, 300);  // inside the block the countdown writes
    h.Run(kBlock);
    const std::vector<float>& start = module.Output(kStart);
    EXPECT_FLOAT_EQ(start.at(9), 5.0f);
    EXPECT_FLOAT_EQ(start.at(10), 0.0f);
    EXPECT_FLOAT_EQ(module.Output(kEnd).at(10), 10.0f);
    EXPECT_FLOAT_EQ(module.Output(kTotalTime).at(10), 0.1f);
    EXPECT_FLOAT_EQ(module.Output(kLoopSize).at(10), 10.0f);  // kept
    EXPECT_EQ(module.StatusesOf(kStart).size(), 1u);          // none for the index out of range
}

// The steps run on one module and build on each other, so their order matters. End % is 10 in each
// row because the loads cover the whole sample; the total time and the statuses are what tell a
// reading from none. Index 255 leaves the total time as it was, unlike the previous test, because
// here no countdown is running to write the held values.
TEST_F(Report, ReadingRulesAsAnEventTable) {
    server.LoadFloat(4, Ramp(1000));
    Select(4);
    ASSERT_FLOAT_EQ(Last(kEnd), 10.0f);
    enum Event { SameLink, Reload, Withdraw, Republish, Index, Unload };
    struct Step {
        Event event;
        int32_t value;
        bool statuses;  // the slot is read and reported
        float end;      // "End %" afterwards
        float totalTime;
    };
    const float t1000 = static_cast<float>(1000.0L / 441000.0L);
    const float t500 = static_cast<float>(500.0L / 441000.0L);
    const Step steps[] = {
        {SameLink, 0, false, 10.0f, t1000},   // same bits and serial: nothing
        {Reload, 500, true, 10.0f, t500},     // same bits, new serial
        {Index, 4, false, 10.0f, t500},       // same index
        {Index, 255, false, 10.0f, t500},     // out of range: held no-slot values, countdown not restarted
        {Index, 4, true, 10.0f, t500},        // back to the slot
        {Withdraw, 0, false, 10.0f, t500},    // no table: outputs stay
        {Reload, 300, false, 10.0f, t500},    // nothing read while withdrawn
        {Republish, 0, true, 10.0f, static_cast<float>(300.0L / 441000.0L)},
        {Unload, 0, false, 10.0f, static_cast<float>(300.0L / 441000.0L)},  // empty: outputs stay
        {Reload, 1000, true, 10.0f, t1000},   // reload of the empty slot is seen
    };
    for (size_t n = 0; n < sizeof steps / sizeof steps[0]; ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(testing::Message() << "step " << n);
        module.ClearRecords();
        switch (step.event) {
        case SameLink: server.Announce(); break;
        case Reload: server.LoadFloat(4, Ramp(step.value)); break;
        case Withdraw: server.SetPublished(false); break;
        case Republish: server.SetPublished(true); break;
        case Index: module.SetInput(kSampleNumber, step.value); break;
        case Unload: server.Unload(4); break;
        }
        h.Run(kBlock);
        // A reading reports all outputs or none, so the number of statuses is enough here; their
        // order is checked elsewhere.
        EXPECT_EQ(module.Statuses().size(), step.statuses ? kStatusOrder.size() : 0u);
        EXPECT_FLOAT_EQ(Last(kEnd), step.end);
        EXPECT_FLOAT_EQ(Last(kTotalTime), step.totalTime);
    }
}

// The table's address travels as the raw bits of a float on the link input. Some addresses form a
// signalling NaN or a denormal, which ordinary float handling may quieten or flush to zero, and
// the pointer would then be lost.
struct PlacedReport : Report {
    explicit PlacedReport(SampleServer::Placement placement) : Report(placement) {}
    void ReadsThroughRawBits() {
        // Stops here if the server could not put its table at the wanted kind of address. ASSERT
        // macros return from the function they are in, which must therefore be void.
        ASSERT_TRUE(server.Placed());
        server.LoadFloat(9, Ramp(100), {}, sample::kPlayModeOsc);
        Select(9);
        EXPECT_EQ(Choice(kPlayMode), 5);
        EXPECT_EQ(module.StatusesOf(kPlayMode).size(), 1u);
        // The bits on the link input are the table's address, unchanged.
        uint32_t bits;
        const float* link = module.Buffer(kLink);
        // Copied as bytes, since reading the value as a float could itself change a signalling
        // NaN.
        std::memcpy(&bits, link, sizeof bits);
        EXPECT_EQ(bits, server.TableBits());
    }
};

// TEST_F needs a fixture that can be built without arguments, so each placement has a small type
// of its own.
struct NaNPlacedReport : PlacedReport {
    NaNPlacedReport() : PlacedReport(SampleServer::Placement::SignallingNaN) {}
};
struct DenormalPlacedReport : PlacedReport {
    DenormalPlacedReport() : PlacedReport(SampleServer::Placement::Denormal) {}
};

TEST_F(NaNPlacedReport, TableAtSignallingNaNAddress) {
    EXPECT_TRUE(host::IsSignallingNaNBits(server.TableBits()));
    ReadsThroughRawBits();
}

TEST_F(DenormalPlacedReport, TableAtDenormalAddress) {
    EXPECT_TRUE(host::IsDenormalBits(server.TableBits()));
    ReadsThroughRawBits();
}

TEST(ReportPins, DescriptorAndPinTable) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Probefacts_KRV2");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Probefacts_KRV2");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Probefacts_KRV2_QV2008");
    EXPECT_STREQ(m.Descriptor().aboutText, "Probefacts KORVEL_2\nVer:2.90\n\nProvides information stored in the Sample file");
    // The numbered choice lists: "first,...,last".
    const auto numbers = [](int first, int last) {
        std::string list = std::to_string(first);
        for (int i = first + 1; i <= last; ++i) list += "," + std::to_string(i);
        return list;
    };
    // Kept in named strings because the rows take c_str() pointers, which have to stay valid until
    // PinsMatch has run.
    const std::string sampleNumbers = numbers(1, 255);
    const std::string loopIndices = numbers(0, 256);
    const std::vector<test_support::PinRow> rows = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0},
        {"Sample #", DR_INPUT, DT_CHOICE, nullptr, sampleNumbers.c_str(), 0},
        {"Start %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"End %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Loop Start %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Loop End %", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Loop Fraction", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Loop Mode", DR_OUT, DT_CHOICE, nullptr, "Forward,Alternate", 0},
        {"Play Mode", DR_OUT, DT_CHOICE, nullptr, "End=3,Loop/Rel=4,Osc=5", 0},
        {"Locate Zero Crossing", DR_OUT, DT_CHOICE, nullptr, "OFF,ON", 0},
        {"Max Loop Index", DR_OUT, DT_CHOICE, nullptr, loopIndices.c_str(), 0},
        {"Max Loop Index Mod Scaler", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Time Mode", DR_INPUT, DT_CHOICE, nullptr, "Time(s),Time(ms)", 0},
        {"Sample Total Time", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Mono/Stereo (Switch)", DR_OUT, DT_CHOICE, nullptr, "", IO_HOST_FLAG_4000},
        {"Loop Size Info(sm)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0},
    };
    ASSERT_EQ(m.Pins().size(), 16u);
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    EXPECT_EQ(m.Pin(kLink).initialText, "");
    EXPECT_EQ(m.Pin(kLoopSize).initialText, "0");
    // The list's length by digits: 17 characters for 1 to 9, then 90 numbers of two digits and 156
    // of three, each with its comma, 911 in all.
    EXPECT_EQ(m.Pin(kSampleNumber).extraText.size(), std::string("1,2,3,4,5,6,7,8,9").size() + 90 * 3 + 156 * 4);
    EXPECT_EQ(m.Pin(kMaxLoopIndex).extraText.substr(m.Pin(kMaxLoopIndex).extraText.size() - 7), "255,256");
}

}  // namespace
