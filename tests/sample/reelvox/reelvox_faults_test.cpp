// Inputs and slot contents that must never make the player read outside the
// sample memory (the sanitizers watch every read) or play through a slot that
// changed under it.
#include <cmath>
#include <limits>

#include "reelvox_fixture.h"

namespace reelvox_test {
namespace {

using Faults = PlayerTest;

bool AllFinite(const std::vector<float>& samples) {
    for (float s : samples)
        if (!std::isfinite(s)) return false;
    return true;
}

TEST_F(Faults, AChangedSerialIsSilentUntilTheSlotIsReadAgain) {
    Load(Ramp(1000), sample::kPlayModeLoopRelease);
    GateAt(h.Clock(), 1.0f);
    EXPECT_EQ(Run(64)[63], 64.0f);
    // Reloaded behind the player's back: a new serial, no link status yet.
    server.Slot(0).serial += 1000;
    EXPECT_EQ(Run(128), std::vector<float>(128, 0.0f));
    server.Announce();
    EXPECT_EQ(Run(64)[0], 1.0f);  // read again: a new note from the start
}

TEST_F(Faults, RatesThatAreNotFiniteCountAsZeroAndHugeOnesAreBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int accuracy : {0, 1}) {
        for (float rate : {nan, inf, -inf, 1e30f, -1e30f, 3e38f}) {
            host::Host host(44100.0f, 64);
            host::ModuleInstance& player = host.Add("QV_Reelvox_KRV2");
            host::SampleServer samples;
            player.StartDsp();
            samples.Connect(player, kLink);
            samples.LoadFloat(0, Ramp(300), {}, sample::kPlayModeLoopRelease);
            player.SetInput(kActive, 1);
            player.SetInput(kAccuracy, accuracy);
            player.SetInput(kRate, rate);                      // static
            player.SetInput(kGate, 1.0f);
            host.Run(200);
            player.SetSamplesAt(host.Clock(), kRate, {rate});  // streaming
            host.Run(200);
            player.SetInput(kRoot, rate);
            host.Run(200);
            const std::vector<float>& out = player.Output(kOut);
            EXPECT_TRUE(AllFinite(out)) << rate;
            if (!std::isfinite(rate)) {
                EXPECT_EQ(out[100], 1.0f) << rate;  // rate 0: the position stands
            }
        }
    }
}

TEST_F(Faults, JumpsLandInsideTheData) {
    Load(Ramp(100));
    GateAt(h.Clock(), 1.0f);
    Run(10);
    m.SetInput(kJump, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Run(1)[0], 11.0f);  // not a target
    m.SetInput(kJump, 10.0f);     // 100 %: the last element
    EXPECT_EQ(Run(1)[0], 100.0f);
    m.SetInput(kJump, 1e9f);
    EXPECT_EQ(Run(1)[0], 0.0f);   // landed on the last element, then the end
}

TEST_F(Faults, PointsAndLoopsStayInsideTheSlot) {
    // End point beyond the data, loop override and shift far longer than the
    // slot, a reverse note on a slot whose end point is its first element.
    Load(Ramp(50), sample::kPlayModeLoopRelease);
    server.BeginLoad(0);
    server.SetPoints(0, 0, 50, 10, 20);
    server.Slot(0).end = server.Slot(0).data + 4000;
    server.Slot(0).loop_end = server.Slot(0).data + 8000;
    server.Slot(0).loop_fraction = 0x40000000u;
    server.FinishLoad(0);
    m.SetInput(kLoopSizeOverride, 100.0f);  // 1000 elements
    m.SetInput(kLoopShiftIndex, 256);
    GateAt(h.Clock(), 1.0f);
    std::vector<float> out = Run(512);
    EXPECT_TRUE(AllFinite(out));
    for (float s : out) EXPECT_LE(s, 50.0f);

    GateAt(h.Clock(), 0.0f);
    Rate(-1.0f);
    server.BeginLoad(0);
    server.SetPoints(0, 0, 0, 0, 0);
    server.FinishLoad(0);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(256);
    EXPECT_EQ(out[1], 1.0f);  // element 0, never element -1

    // The same in User mode with a loop shift on a loop of no length.
    m.SetInput(kParameters, 1);
    m.SetInput(kUserPlayMode, 4);
    m.SetInput(kUserLoopStart, 5.0f);
    m.SetInput(kUserLoopEnd, 5.0f);
    m.SetInput(kLoopSizeOverride, 0.0f);
    m.SetInput(kLoopShiftIndex, 3);
    GateAt(h.Clock() + 1, 1.0f);
    out = Run(256);
    EXPECT_TRUE(AllFinite(out));
}

TEST_F(Faults, IndicatorFillsOnlyTheCurrentBlock) {
    Load(Ramp(100));
    h.SetBlockSize(16);
    float* indicator = m.Buffer(kIndicator);
    for (int i = 0; i < 64; ++i) indicator[i] = 7.0f;
    m.SetInput(kPositionMode, 0);
    h.Run(0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(indicator[i], 0.0f) << i;
    for (int i = 16; i < 64; ++i) EXPECT_EQ(indicator[i], 7.0f) << i;
}

// Backward play runs the position below element 0 where a note ends; the
// indicator then shows 0. Every sample format, channel use and rate mode,
// with a static gate (the Low and exact variants write the indicator as the
// module goes to sleep) and a streaming one (the module stays awake and the
// timer keeps writing it).
TEST(ReelvoxIndicator, BackwardPlayEndsAtZeroInEveryLayout) {
    struct Layout {
        bool is16;
        int stereoMode;  // Left, Right, Sum
        int accuracy;    // -1: a static rate (exact copy), else Low / High with a streaming rate
    };
    std::vector<Layout> layouts;
    for (bool is16 : {false, true})
        for (int stereoMode : {0, 1, 2})
            for (int accuracy : {-1, 0, 1}) layouts.push_back({is16, stereoMode, accuracy});
    for (const Layout& layout : layouts) {
        for (bool gateStreams : {false, true}) {
            SCOPED_TRACE(testing::Message() << "16-bit " << layout.is16 << " stereo mode " << layout.stereoMode
                                            << " accuracy " << layout.accuracy << " gate streams " << gateStreams);
            Player p;
            const int32_t frames = 1000;
            if (layout.is16) {
                std::vector<int16_t> left(frames), right(frames);
                for (int32_t i = 0; i < frames; ++i) {
                    left[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
                    right[static_cast<size_t>(i)] = static_cast<int16_t>(-i - 1);
                }
                p.server.LoadInt16(0, left, right);
            } else {
                std::vector<float> right = Ramp(frames);
                for (float& s : right) s = -s;
                p.server.LoadFloat(0, Ramp(frames), right);
            }
            p.m.SetInput(kActive, 1);
            p.m.SetInput(kPositionMode, 100);
            p.m.SetInput(kStereoMode, layout.stereoMode);
            if (layout.accuracy < 0) {
                p.m.SetInput(kRate, -0.1f);
            } else {
                p.m.SetInput(kAccuracy, layout.accuracy);
                p.m.SetSamplesAt(p.h.Clock(), kRate, {-0.1f});
            }
            if (gateStreams) {
                p.m.SetSamplesAt(p.h.Clock(), kGate, {1.0f});
            } else {
                p.m.SetInput(kGate, 1.0f);
            }
            p.h.Run(64 * 40);
            const std::vector<host::StatusReport> updates = p.m.StatusesOf(kIndicator);
            ASSERT_GE(updates.size(), 4u);
            for (const host::StatusReport& update : updates) {
                EXPECT_GE(update.Float(), 0.0f) << update.clock;
                EXPECT_LE(update.Float(), 10.0f) << update.clock;
            }
            // 100 Hz: every 441 samples, taken at the next call (448); the
            // note started on element 998 and moves down one element a sample.
            EXPECT_EQ(updates[2].clock, 448u);
            EXPECT_NEAR(updates[2].Float(), 10.0f * (998 - 448) / frames, 0.02f);
            // The High variants leave the indicator alone when they go to sleep.
            if (gateStreams || layout.accuracy != 1) {
                EXPECT_GT(updates.back().clock, static_cast<uint32_t>(frames));
                EXPECT_EQ(updates.back().Float(), 0.0f);
            }
        }
    }
}

class OneSampleBlocks : public PlayerTest {
protected:
    OneSampleBlocks() : PlayerTest(1) {}
};

TEST_F(OneSampleBlocks, HighFractionRoundingUpCarriesIntoThePosition) {
    // A per-sample step of 1 - 2^-44: each one-sample call ends a hair below
    // the next element, and the written-back fraction rounds up to a whole one.
    float rate = 0.1f;
    for (int i = 0; i < 3; ++i) rate = std::nextafter(rate, 1.0f);
    const float rateFactor = 1.0f - 4.0f * 0x1p-24f;
    Load(Ramp(100, 0.0f), sample::kPlayModeEnd, rateFactor);
    m.SetSamplesAt(h.Clock(), kRate, {rate});
    GateAt(h.Clock(), 1.0f);
    const std::vector<float> out = Run(20);
    EXPECT_GT(out[10], 9.5f);
    EXPECT_LE(out[10], 10.0f);
}

}  // namespace
}  // namespace reelvox_test
