// The stereo whole-sample player through the host and the test sample server.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host.h"
#include "reelgo_pins.h"
#include "sample_server.h"
#include "se_item_list.h"
#include "pin_rows.h"

namespace {

using namespace reelgo;

// The values of the Playback Mode list, "End=3,Repeat=4,Osc=5", rather than positions in it.
constexpr int kEnd = 3, kRepeat = 4, kOsc = 5;

// Each sample's value is its own position plus first, so an output value tells directly which
// frame is being played.
std::vector<float> Ramp(int32_t frames, float first = 0.0f) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = first + static_cast<float>(i);
    return samples;
}

class Reelgo : public ::testing::Test {
protected:
    Reelgo() : h(44100.0f, 64), m(h.Add("QV_Reelgo_KRV2")) {
        m.StartDsp();
        server.Connect(m, kLink);
    }
    // Loads slot 0, then opens it again to set the loop fraction. The slot itself is stored with
    // the End mode whatever mode is asked for, as playback follows the module's pin. The final run
    // of 0 samples delivers the events without advancing the clock.
    void Load(const std::vector<float>& left, const std::vector<float>& right = {}, int mode = kEnd,
              float rateFactor = 1.0f, uint32_t loopFraction = 0) {
        server.LoadFloat(0, left, right, sample::kPlayModeEnd, rateFactor);
        server.BeginLoad(0);
        server.Slot(0).loop_fraction = loopFraction;
        server.FinishLoad(0);
        m.SetInput(kPlaybackMode, mode);
        m.SetInput(kActive, 1);
        h.Run(0);
    }
    // Clears first, so index 0 of Left() and Right() is the first sample of this run.
    void Run(uint32_t samples) {
        m.ClearRecords();
        h.Run(samples);
    }
    const std::vector<float>& Left() { return m.Output(kLeft); }
    const std::vector<float>& Right() { return m.Output(kRight); }
    // Output samples between successive drops of a rising ramp.
    std::vector<int> PassLengths(const std::vector<float>& out) {
        std::vector<int> lengths;
        int last = 0;
        for (int t = 1; t < static_cast<int>(out.size()); ++t)
            if (out[t] < out[t - 1]) {
                lengths.push_back(t - last);
                last = t;
            }
        return lengths;
    }

    host::Host h;
    host::ModuleInstance& m;
    host::SampleServer server;
};

TEST(ReelgoDescriptor, NamesAndPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Reelgo_KRV2");
    EXPECT_STREQ(m.Descriptor().moduleName, "QV_Reelgo_KRV2");
    EXPECT_STREQ(m.Descriptor().uniqueId, "Reelgo_KRV2_QV2008");
    EXPECT_STREQ(m.Descriptor().aboutText, "Reelgo KORVEL_2 (Using Vaultbank)\nVer:2.90");
    ASSERT_EQ(m.Pins().size(), 13u);
    EXPECT_EQ(m.Pin(kPlaybackMode).extraText, "End=3,Repeat=4,Osc=5");
    EXPECT_EQ(m.Pin(kLeft).label, "Left");
    EXPECT_EQ(m.Pin(kRight).label, "Right");
    EXPECT_EQ(m.Pin(kPositionMode).extraText,
              "OFF,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100");
}

TEST(ReelgoDescriptor, EveryPinRow) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Reelgo_KRV2");
    const std::vector<test_support::PinRow> rows = {
        {">QV_Sample Link", DR_INPUT, DT_FSAMPLE, "", nullptr, 0},
        {"Playback Rate (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0},
        {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.000", nullptr, 0},
        {"Sample #", DR_INPUT, DT_CHOICE, "0", NumberItemListText<1, 255>(), 0},
        {"Playback Mode", DR_INPUT, DT_CHOICE, "3", "End=3,Repeat=4,Osc=5", 0},
        {"Left", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Right", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0},
        {"Root Pitch Adjust (ratio)", DR_INPUT, DT_FSAMPLE, "1.000", nullptr, 0},
        {"Playback Mod Accuracy", DR_INPUT, DT_CHOICE, "1", "Low,High", 0},
        {"Wave Quality", DR_INPUT, DT_CHOICE, "1", "Normal=1", 0},
        {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0},
        {"Sample Position Mode", DR_INPUT, DT_CHOICE, "0",
         "OFF,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0},
        {"Sample Position % (*Indicator)", DR_OUT, DT_FSAMPLE, "0", nullptr, 0},
    };
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPinCount));
    EXPECT_TRUE(test_support::PinsMatch(m, rows));
    // Later tests pass pin indices where slot numbers are expected, so the two have to agree.
    for (const host::PinInfo& pin : m.Pins()) {
        EXPECT_NE(pin.variable, nullptr) << pin.index;
        EXPECT_EQ(pin.slot, pin.index);
    }
}

// Rates close enough to 1 are played as exactly 1. At 1.00000036 sample 1000 would otherwise come
// from position 1000.00036, which a float can tell from 1000; outside the window, as at
// 1.00000048, the drift has to show.
TEST(ReelgoVariants, ExactWindowEdgesDifferFromTheOneOutputPlayer) {
    const struct {
        float rateFactor;
        bool exact;
    } cases[] = {{1.00000036f, true}, {1.00000048f, false}, {0.9999997f, false}, {0.99999982f, true}};
    for (const auto& c : cases) {
        // A new host for each case, so the clock and the play position start from zero and index
        // 1000 is also the number of steps played.
        host::Host h(44100.0f, 64);
        host::ModuleInstance& m = h.Add("QV_Reelgo_KRV2");
        host::SampleServer server;
        m.StartDsp();
        server.Connect(m, kLink);
        server.LoadFloat(0, Ramp(2000), {}, sample::kPlayModeEnd, c.rateFactor);
        m.SetInput(kActive, 1);
        m.SetInput(kGate, 1.0f);
        h.Run(1024);
        const float at1000 = m.Output(kLeft)[1000];
        EXPECT_EQ(at1000 == 1000.0f, c.exact) << c.rateFactor << " gave " << at1000;
    }
}

// With no fraction the repeat covers all 100 frames. A fraction is added to the last index
// instead, so 1000 frames and one half give 999.5.
TEST_F(Reelgo, RepeatPeriodWholeSlotAndWithHalfSampleFraction) {
    Load(Ramp(100), {}, kRepeat);
    m.SetInput(kGate, 1.0f);
    Run(450);
    EXPECT_EQ(PassLengths(Left()), (std::vector<int>{100, 100, 100, 100}));

    // upper = last = 999, plus half a sample: 999.5 samples per repeat.
    Load(Ramp(1000), {}, kRepeat, 1.0f, 0x80000000u);
    // The gate is still high from the first part, so it has to fall before it can rise and start
    // the sound again.
    m.SetInput(kGate, 0.0f);
    m.SetInput(kGate, 1.0f);
    Run(4500);
    const std::vector<int> passes = PassLengths(Left());
    ASSERT_GE(passes.size(), 4u);
    // Positions 0 to 999 take 1000 samples and wrap to 0.5. From 0.5 to 998.5 it takes 999, then
    // 999.5 wraps to 0, so the lengths alternate.
    EXPECT_EQ(passes[0], 1000);
    EXPECT_EQ(passes[1], 999);
    EXPECT_EQ(passes[2], 1000);
    EXPECT_EQ(passes[3], 999);
}

TEST_F(Reelgo, MonoFeedsBothOutputsStereoFeedsEach) {
    Load({0.25f, 0.5f, 0.75f, 1.0f});
    m.SetInput(kGate, 1.0f);
    Run(4);
    EXPECT_EQ(Left(), Right());
    EXPECT_EQ(Left()[1], 0.5f);

    // 16-bit data is divided by 32768, so -32768 gives exactly -1 and 32767 stays just below 1.
    // Scaling by a power of two is exact in float, hence the plain equality checks.
    const std::vector<int16_t> left = {16384, -32768, 0, 0};
    const std::vector<int16_t> right = {-16384, 32767, 0, 0};
    server.LoadInt16(0, left, right);
    m.SetInput(kGate, 0.0f);
    m.SetInput(kGate, 1.0f);
    // Three samples keep the run within the slot's four frames.
    Run(3);
    EXPECT_EQ(Left()[0], 0.5f);
    EXPECT_EQ(Right()[0], -0.5f);
    EXPECT_EQ(Left()[1], -1.0f);
    EXPECT_EQ(Right()[1], 32767.0f / 32768.0f);
}

TEST_F(Reelgo, NegativeRateStartsAtTheLastSample) {
    Load(Ramp(50));
    // Rate values are a tenth of the ratio, so -0.1 steps back one frame per output sample.
    m.SetInput(kRate, -0.1f);
    m.SetInput(kGate, 1.0f);
    Run(60);
    EXPECT_EQ(Left()[0], 49.0f);
    EXPECT_EQ(Left()[1], 48.0f);
    // Frame 0 of the ramp, reached after 49 steps and 0.0 by its own value. Sample 55 lies beyond
    // it, where the End mode gives silence.
    EXPECT_EQ(Left()[49], 0.0f);
    EXPECT_EQ(Left()[55], 0.0f);
}

TEST_F(Reelgo, OscSoundsOnAfterReleaseAndRestartsOnARise) {
    // The ramp starts at 1, so a 0.0 in the output can mean nothing but silence.
    Load(Ramp(40, 1.0f), {}, kOsc);
    m.SetInput(kGate, 1.0f);
    Run(20);
    m.SetInput(kGate, 0.0f);
    // More than two passes of the 40 frames, so the sound does repeat after the gate has fallen
    // and does not just finish its pass.
    Run(100);
    for (float s : Left()) EXPECT_NE(s, 0.0f);
    m.SetInputAt(h.Clock() + 5, kGate, 1.0f);
    Run(10);
    // The first frame, at the exact sample of the rise. With 40-sample passes, playing on without
    // a restart would give 6.0 here.
    EXPECT_EQ(Left()[5], 1.0f);
}

// At 10 Hz and 44100 samples per second an update is due every 4410 samples, but it goes out at
// the start of the first 64-sample block that is not earlier: 4410 / 64 is 68.9, so block 69, at
// 4416.
TEST_F(Reelgo, IndicatorUpdatesAtTheFirstCallOfEachPeriod) {
    Load(Ramp(100000), {}, kEnd);
    m.SetInput(kPositionMode, 10);
    m.SetInput(kGate, 1.0f);
    Run(64 * 220);
    const std::vector<host::StatusReport> updates = m.StatusesOf(kIndicator);
    ASSERT_GE(updates.size(), 4u);
    EXPECT_EQ(updates[0].clock, 0u);
    EXPECT_EQ(updates[1].clock, 4416u);   // due at 4410
    EXPECT_EQ(updates[2].clock, 8832u);   // due at 8820
    EXPECT_EQ(updates[3].clock, 13248u);  // due at 13230
    // Sample 4420 still shows the position taken at 4416. The scale is 0 to 10 over the last
    // index, 99999.
    EXPECT_NEAR(m.Output(kIndicator)[4420], 10.0f * 4416.0f / 99999.0f, 1e-4);
}

TEST_F(Reelgo, StreamingRateOfTheOppositeSignPlaysBackwardInsideTheData) {
    Load(Ramp(100), {}, kRepeat);
    m.SetInput(kGate, 1.0f);
    Run(30);
    // Sent as a sample on the input without a status for the new rate, so the module has to take
    // the sign from the stream. -0.125 is a ratio of -1.25.
    m.SetSamplesAt(h.Clock(), kRate, {-0.125f});  // -1.25 against the held +1
    Run(300);
    const std::vector<float>& out = Left();
    EXPECT_NEAR(out[0], 30.0f, 1e-4);
    EXPECT_NEAR(out[1], 28.75f, 1e-4);
    int wraps = 0;
    for (size_t t = 1; t < out.size(); ++t) {
        EXPECT_GE(out[t], 0.0f);
        EXPECT_LE(out[t], 99.0f);
        if (out[t] > out[t - 1]) ++wraps;  // from the first element back to the top
    }
    // From frame 30 the start is reached after about 24 samples, and a full pass takes 80, so 300
    // samples leave room for more than three wraps.
    EXPECT_GE(wraps, 3);
}

TEST_F(Reelgo, SilentWithoutTheTableOrWithAChangedSerial) {
    Load(Ramp(1000), {}, kRepeat);
    m.SetInput(kGate, 1.0f);
    Run(64);
    EXPECT_EQ(Left()[63], 63.0f);
    // The serial is changed behind the module's back. It has to notice that the slot no longer
    // matches what it read and stay silent rather than play from old data.
    server.Slot(0).serial += 1000;  // reloaded, no link status yet
    Run(64);
    EXPECT_EQ(Left(), std::vector<float>(64, 0.0f));
    server.Announce();
    Run(64);
    // After the announcement the slot is read again and plays from its first frame, although the
    // gate has stayed high and has not risen anew.
    EXPECT_EQ(Left()[1], 1.0f);
    server.SetPublished(false);
    Run(64);
    EXPECT_EQ(Left(), std::vector<float>(64, 0.0f));
    EXPECT_EQ(Right(), std::vector<float>(64, 0.0f));
}

// The host was made with blocks of 64 and is then set to 16, so the fill has to follow the current
// size and not the first one.
TEST_F(Reelgo, IndicatorFillsOnlyTheCurrentBlock) {
    Load(Ramp(100));
    h.SetBlockSize(16);
    float* indicator = m.Buffer(kIndicator);
    // A marker value that the module would not write here, so untouched elements can be told from
    // those set to 0.
    for (int i = 0; i < 64; ++i) indicator[i] = 7.0f;
    m.SetInput(kPositionMode, 0);
    // Delivers the mode change without running any samples; the handling of that event alone has
    // to fill the block.
    h.Run(0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(indicator[i], 0.0f) << i;
    for (int i = 16; i < 64; ++i) EXPECT_EQ(indicator[i], 7.0f) << i;
}

}  // namespace
