// The stage machine through the host: stages, sustain, release, repeat,
// retrigger modes, gate modes, the audio-rate gate and time changes.
#include "envelope_fixture.h"

namespace contoura_test {
namespace {

// Each TEST_P on this class runs once per entry of kBuilds, so its expectations must hold for 16
// stages as well as for 8.
class EnvelopeStages : public testing::TestWithParam<Build> {};

// Attack to 1.0 in 100 samples, decay to 0.5 in 50, sustain at point 2,
// release to 0 in 80; all further stages last 0 samples.
void AdsrPatch(Envelope& e) {
    e.Set(contoura::kPinStartLevel, 0.0);
    e.Set(e.pins.Level(1), 1.0);
    // Samples turns the length into volts for the time mode set at this moment, so a test that
    // wants another mode must choose it before calling this function. At 1000 Hz 100 samples are
    // 100 V in Time(ms) but 0.1 V in Time(s).
    e.Samples(1, 100);
    e.Set(e.pins.Level(2), 0.5);
    e.Samples(2, 50);
    e.Set(e.pins.Level(3), 0.0);
    e.Samples(3, 80);
    e.Choice(contoura::kPinSustain, 2);
}

struct Expected {
    uint32_t clock;
    float value;
};
void ExpectSamples(const std::vector<float>& out, std::initializer_list<Expected> expected) {
    for (const Expected& x : expected) {
        // Guards the index below. ASSERT_LT leaves only this helper when it fails, so the test
        // that called it goes on.
        ASSERT_LT(x.clock, out.size());
        EXPECT_NEAR(out[x.clock], x.value, 1e-5) << "at clock " << x.clock;
    }
}

TEST_P(EnvelopeStages, AdsrRunsHoldsReleasesAndSleeps) {
    Envelope e(GetParam());
    e.UseSeconds();
    AdsrPatch(e);
    // From the trigger at 10 the attack at clock c is (c - 10) / 100, so 109 gives 0.99 and 110 is
    // the first sample of the decay. The release from 400 is 0.5 * (1 - (c - 400) / 80), so 440
    // gives 0.25 and 480 is the first sample at rest.
    e.GateAt(10, 1.0);
    e.GateAt(400, 0.0);
    e.host.Run(700);
    ExpectSamples(e.Out(), {{9, 0.0f}, {10, 0.0f}, {60, 0.5f}, {109, 0.99f}, {110, 1.0f}, {135, 0.75f},
                            {159, 0.51f}, {160, 0.5f}, {399, 0.5f}, {400, 0.5f}, {440, 0.25f},
                            {479, 0.5f / 80.0f}, {480, 0.0f}, {699, 0.0f}});
    // Status 2 reports a streaming output, 1 a static one. The passage from attack to decay at 110
    // brings no new report, as the output keeps streaming.
    EXPECT_EQ(Simplify(e.StatusesFrom(10)), (std::vector<StatusAt>{{10, 2}, {160, 1}, {400, 2}, {480, 1}}));

    // Sleep comes one block into the sustain hold, and one block into the final hold.
    const std::vector<uint32_t> sleeps = e.RequestClocks(DSPREQ_SLEEP, 10);
    ASSERT_GE(sleeps.size(), 2u);
    EXPECT_GT(sleeps[0], 160u);
    EXPECT_LE(sleeps[0], 160u + 64u);
    EXPECT_GT(sleeps[1], 480u);
    EXPECT_LE(sleeps[1], 480u + 64u);
}

TEST_P(EnvelopeStages, GateFallingBeforeSustainReleasesFromCurrentOutput) {
    Envelope e(GetParam());
    AdsrPatch(e);
    e.GateAt(10, 1.0);
    e.GateAt(60, 0.0);
    e.host.Run(300);
    // The release stage starts from the last output, 0.49, and reaches 0 in 80 samples.
    ExpectSamples(e.Out(), {{59, 0.49f}, {60, 0.49f}, {100, 0.245f}, {140, 0.0f}, {299, 0.0f}});
}

TEST_P(EnvelopeStages, AllTimesZeroNeverStarts) {
    Envelope e(GetParam());
    e.Set(e.pins.Level(1), 1.0);
    e.GateAt(10, 1.0);
    e.host.Run(200);
    for (float s : e.Out()) EXPECT_EQ(s, 0.0f);
}

TEST_P(EnvelopeStages, OneShotRunsToTheEndAndRestartsOnANewEdge) {
    Envelope e(GetParam());
    AdsrPatch(e);
    e.Choice(contoura::kPinSustain, -1);
    e.GateAt(10, 1.0);
    // Without a sustain point the falling gate releases nothing, so a pulse of one sample plays
    // the whole envelope. Stage 3 starts at 160 and has done 39 of its 80 samples at clock 199;
    // the edge at 200 then starts again from Start Level.
    e.GateAt(11, 0.0);
    e.GateAt(200, 1.0);  // during the release stage
    e.host.Run(500);
    ExpectSamples(e.Out(), {{60, 0.5f}, {110, 1.0f}, {160, 0.5f}, {199, 0.5f * (1.0f - 39.0f / 80.0f)},
                            {200, 0.0f}, {250, 0.5f}, {300, 1.0f}, {350, 0.5f}, {430, 0.0f}, {499, 0.0f}});
}

TEST(EnvelopeShapes, EachCurveAtQuarterPhases) {
    // Level 1 = 1.0 from 0 over 8 samples: the output is f(phase) at phases i / 8.
    struct Row {
        int32_t shape;
        float quarter, half, threeQuarters;
    };
    // With phase p the rows fit p^2 for kExp, p^4 for kExp2, 1 - sqrt(1 - p) for kRoot and the
    // square of that for kExpRoot. The kInv row after each of these four mirrors it as 1 - f(1 -
    // p): kInvExp at a quarter is 1 - 0.5625 = 0.4375. The S rows bend about the midpoint, so
    // their middle value is 0.5.
    const Row rows[] = {
        {kLinear, 0.25f, 0.5f, 0.75f},
        {kExp, 0.0625f, 0.25f, 0.5625f},
        {kInvExp, 0.4375f, 0.75f, 0.9375f},
        {kExp2, 0.00390625f, 0.0625f, 0.31640625f},
        {kInvExp2, 0.68359375f, 0.9375f, 0.99609375f},
        {kRoot, 0.13397460f, 0.29289322f, 0.5f},
        {kInvRoot, 0.5f, 0.70710678f, 0.86602540f},
        {kExpRoot, 0.01794919f, 0.08578644f, 0.25f},
        {kInvExpRoot, 0.75f, 0.91421356f, 0.98205081f},
        {kSCurve, 0.375f, 0.5f, 0.625f},
        {kInvSCurve, 0.125f, 0.5f, 0.875f},
        {kSCurve2, 0.4375f, 0.5f, 0.5625f},
        {kInvSCurve2, 0.03125f, 0.5f, 0.96875f},
    };
    for (const Row& row : rows) {
        Envelope e(kBuilds[0]);
        e.Set(e.pins.Level(1), 1.0);
        e.Samples(1, 8);
        e.Choice(contoura::kPinSustain, -1);
        e.Choice(e.pins.Shape(1), row.shape);
        e.GateAt(10, 1.0);
        e.host.Run(64);
        const std::vector<float>& out = e.Out();
        EXPECT_NEAR(out[10], 0.0f, 1e-6) << "shape " << row.shape;
        EXPECT_NEAR(out[12], row.quarter, 1e-6) << "shape " << row.shape;
        EXPECT_NEAR(out[14], row.half, 1e-6) << "shape " << row.shape;
        EXPECT_NEAR(out[16], row.threeQuarters, 1e-6) << "shape " << row.shape;
        EXPECT_EQ(out[18], 0.0f) << "shape " << row.shape;  // the final level
    }
}

TEST(EnvelopeShapes, StepHoldsItsLevelForItsLengthAndReportsStatic) {
    Envelope e(kBuilds[0]);
    e.Set(e.pins.Level(1), 0.8);
    e.Samples(1, 8);
    e.Set(e.pins.Level(2), 0.3);
    e.Samples(2, 4);
    e.Choice(contoura::kPinSustain, -1);
    e.Choice(e.pins.Shape(1), kStep);
    e.GateAt(10, 1.0);
    e.host.Run(64);
    const std::vector<float>& out = e.Out();
    for (uint32_t c = 10; c < 18; ++c) EXPECT_FLOAT_EQ(out[c], 0.8f) << c;
    EXPECT_FLOAT_EQ(out[18], 0.8f);  // the linear stage after it starts at 0.8
    EXPECT_NEAR(out[20], 0.55f, 1e-6);
    // The step counts as static from its trigger on, since its output does not move. Only the
    // linear stage, from 18 to 22, is reported as streaming.
    EXPECT_EQ(Simplify(e.StatusesFrom(10)), (std::vector<StatusAt>{{10, 1}, {18, 2}, {22, 1}}));
}

TEST(EnvelopeRetrigger, RestartFromStartLevelOrPickUpFromOutput) {
    struct Case {
        int32_t mode;
        bool pickUp;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        Envelope e(kBuilds[0]);
        AdsrPatch(e);
        e.Set(contoura::kPinStartLevel, 0.2);
        e.Choice(e.pins.RetriggerMode(), c.mode);
        e.GateAt(10, 1.0);
        e.GateAt(60, 0.0);  // release from 0.592
        e.GateAt(70, 1.0);  // retrigger during the release stage
        e.host.Run(240);
        const std::vector<float>& out = e.Out();
        EXPECT_NEAR(out[10], 0.2f, 1e-6) << "the first trigger starts from Start Level in both modes";
        // 0.592 is the output at clock 59, 0.2 + 0.8 * 49 / 100. Nine samples into the release it
        // has fallen to about 0.525, and PickUp starts from that. The attack takes 100 samples
        // from either start, so clock 120 is halfway to 1.0: 0.6 or about 0.763.
        const float released = 0.592f * (1.0f - 9.0f / 80.0f);
        EXPECT_NEAR(out[69], released, 1e-5);
        const float start = c.pickUp ? released : 0.2f;
        EXPECT_NEAR(out[70], start, 1e-5) << "mode " << c.mode;
        EXPECT_NEAR(out[120], start + (1.0f - start) * 0.5f, 1e-5) << "mode " << c.mode;

        // After a reset the first PickUp trigger starts from Start Level again.
        e.m.SendEventAt(250, EVT_RESET);
        // The gate is still high from clock 70, so it has to fall before 260 can bring a rising
        // edge.
        e.GateAt(250, 0.0);
        e.GateAt(260, 1.0);
        e.host.Run(100);
        EXPECT_NEAR(e.Out()[260], 0.2f, 1e-6) << "mode " << c.mode;
    }
}

TEST(EnvelopeRetrigger, PickUpAtABlockStartUsesTheLastSampleOfThePreviousBlock) {
    Envelope e(kBuilds[0]);
    AdsrPatch(e);
    e.Choice(e.pins.RetriggerMode(), 1);
    e.GateAt(10, 1.0);
    e.GateAt(100, 0.0);
    // 128 is 2 * 64, so the value to pick up lies in the block before. The release from 0.89 has
    // reached about 0.59 at 127, well away from Start Level.
    e.GateAt(128, 1.0);  // a block start
    e.host.Run(256);
    const std::vector<float>& out = e.Out();
    EXPECT_NEAR(out[128], out[127], 1e-6);
    EXPECT_GT(out[127], 0.5f);
}

TEST(EnvelopeRepeat, WithoutSustainLoopsFromStartWhileTheGateIsHigh) {
    // 0.2 -> 1.0 in 10, -> 0.4 in 10, then every further level 0.4: a 20-sample cycle.
    for (const int32_t mode : {0, 1}) {
        Envelope e(kBuilds[0]);
        e.Set(contoura::kPinStartLevel, 0.2);
        e.Set(e.pins.Level(1), 1.0);
        e.Samples(1, 10);
        // Stages 3 and up last 0 samples, but their levels still count: the last one is what the
        // output holds after the end.
        for (int32_t k = 2; k <= e.pins.stages; ++k) e.Set(e.pins.Level(k), 0.4);
        e.Samples(2, 10);
        e.Choice(contoura::kPinSustain, -1);
        e.Choice(contoura::kPinRepeat, 0);
        e.Choice(e.pins.RepeatMode(), mode);
        e.GateAt(10, 1.0);
        e.GateAt(75, 0.0);
        e.host.Run(200);
        const std::vector<float>& out = e.Out();
        // ReStart begins each cycle at Start Level, PickUp at the last level.
        const float cycleStart = mode == 0 ? 0.2f : 0.4f;
        EXPECT_NEAR(out[10], 0.2f, 1e-6);
        EXPECT_NEAR(out[30], cycleStart, 1e-6) << "mode " << mode;
        EXPECT_NEAR(out[50], cycleStart, 1e-6) << "mode " << mode;
        EXPECT_NEAR(out[55], cycleStart + (1.0f - cycleStart) * 0.5f, 1e-6) << "mode " << mode;
        // The gate fell during the fourth cycle: it ends, and the output holds the final level.
        EXPECT_NEAR(out[89], 0.4f + 0.6f * 0.1f, 1e-5);
        EXPECT_FLOAT_EQ(out[90], 0.4f);
        EXPECT_FLOAT_EQ(out[199], 0.4f);
    }
}

TEST(EnvelopeRepeat, AtTheSustainPointLoopsBackToTheRepeatStage) {
    Envelope e(kBuilds[0]);
    e.Set(contoura::kPinStartLevel, 0.2);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, 10);
    e.Set(e.pins.Level(2), 0.4);
    e.Samples(2, 10);
    e.Set(e.pins.Level(3), 0.0);
    e.Samples(3, 10);
    e.Choice(contoura::kPinSustain, 2);
    // Repeat 1 goes back to the end of stage 1, so stage 2 alone runs again; 0 would include stage
    // 1.
    e.Choice(contoura::kPinRepeat, 1);
    e.GateAt(10, 1.0);
    e.GateAt(55, 0.0);
    e.host.Run(120);
    const std::vector<float>& out = e.Out();
    // Stage 2 (1.0 -> 0.4) repeats every 10 samples from Level 1, a forced status each time.
    ExpectSamples(out, {{20, 1.0f}, {25, 0.7f}, {30, 1.0f}, {40, 1.0f}, {50, 1.0f}, {54, 0.76f}});
    // Each repeat reports status 2 again although the output was already streaming, but the
    // release at 55 adds no report.
    EXPECT_EQ(Simplify(e.StatusesFrom(10)),
              (std::vector<StatusAt>{{10, 2}, {30, 2}, {40, 2}, {50, 2}, {65, 1}}));
    // The gate fell before the sustain point: release from 0.76 to 0 in 10 samples.
    ExpectSamples(out, {{55, 0.76f}, {60, 0.38f}, {65, 0.0f}});
}

TEST(EnvelopeRepeat, PickUpRepeatAtTheSustainPointStartsFromItsLevel) {
    Envelope e(kBuilds[0]);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, 10);
    e.Set(e.pins.Level(2), 0.4);
    e.Samples(2, 10);
    e.Choice(contoura::kPinSustain, 2);
    e.Choice(contoura::kPinRepeat, 0);
    // In PickUp mode the repeat climbs from Level 2. At clock 35 this gives 0.4 + 0.6 * 0.5 = 0.7,
    // where a return to a Start Level of 0 would give 0.5.
    e.Choice(e.pins.RepeatMode(), 1);
    e.GateAt(10, 1.0);
    e.host.Run(80);
    // From Level 2 (0.4) back up to Level 1 and down again, every 20 samples.
    ExpectSamples(e.Out(), {{30, 0.4f}, {35, 0.7f}, {40, 1.0f}, {50, 0.4f}});
}

TEST(EnvelopeGateMode, HoldIgnoresTheFallingGateAndRestartsOnTheNextEdge) {
    Envelope e(kBuilds[1]);
    AdsrPatch(e);
    e.Choice(e.pins.GateMode(), 1);
    e.GateAt(10, 1.0);
    // With the gate low from here on, the envelope still runs to the sustain level and stays there
    // until the edge at 300.
    e.GateAt(60, 0.0);
    e.GateAt(300, 1.0);
    e.host.Run(500);
    ExpectSamples(e.Out(), {{60, 0.5f}, {110, 1.0f}, {160, 0.5f}, {299, 0.5f}, {300, 0.0f}, {350, 0.5f},
                            {400, 1.0f}, {450, 0.5f}, {499, 0.5f}});
}

TEST(EnvelopeGateMode, StreamingSquareGateRestartsAndReleasesAtItsEdges) {
    Envelope e(kBuilds[0]);
    e.Set(contoura::kPinStartLevel, 0.2);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, 10);
    e.Set(e.pins.Level(2), 0.5);
    e.Samples(2, 5);
    e.Set(e.pins.Level(3), 0.0);
    e.Samples(3, 10);
    e.Choice(contoura::kPinSustain, 2);
    // High for 20 samples, low for 20, from clock 10.
    e.m.SetStreamAt(10, contoura::kPinGate, [](uint32_t clock) { return ((clock - 10) / 20) % 2 == 0 ? 1.0f : 0.0f; });
    e.host.Run(400);
    const std::vector<float>& out = e.Out();
    // Each period of 40 samples is complete in itself: 10 up, 5 down, sustain until 20, release
    // until 30, then rest until the next edge. The last edge tested is 330, so the highest index,
    // 369, lies inside the 400 samples run.
    for (uint32_t edge = 10; edge < 360; edge += 40) {
        EXPECT_NEAR(out[edge], 0.2f, 1e-6) << edge;           // restart at the rising edge
        EXPECT_NEAR(out[edge + 5], 0.6f, 1e-6) << edge;
        EXPECT_NEAR(out[edge + 15], 0.5f, 1e-6) << edge;      // sustain
        EXPECT_NEAR(out[edge + 20], 0.5f, 1e-6) << edge;      // release at the falling edge
        EXPECT_NEAR(out[edge + 25], 0.25f, 1e-6) << edge;
        EXPECT_NEAR(out[edge + 39], 0.0f, 1e-6) << edge;
    }
    EXPECT_EQ(e.RequestClocks(DSPREQ_SLEEP, 10).size(), 0u);
}

TEST(EnvelopeTimes, ChangingTheRunningStageTimeKeepsItsPhase) {
    Envelope e(kBuilds[0]);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, 100);
    e.Choice(contoura::kPinSustain, 1);
    e.GateAt(10, 1.0);
    e.host.Run(60);
    // Keeping the elapsed 50 samples instead of the phase would put the stage back to 50 / 200 =
    // 0.25 and make the output jump.
    e.Samples(1, 200);  // at clock 60, phase 0.5: the other half takes 100 samples
    e.host.Run(200);
    ExpectSamples(e.Out(), {{59, 0.49f}, {60, 0.5f}, {110, 0.75f}, {159, 0.995f}, {160, 1.0f}, {259, 1.0f}});
}

TEST(EnvelopeActive, OffOutputsZeroAndOnResumesWhereItStood) {
    Envelope e(kBuilds[0]);
    AdsrPatch(e);
    e.GateAt(10, 1.0);
    // Off freezes the envelope instead of letting it run on unheard. The 30 samples from 40 to 70
    // delay everything after them, so the sustain begins at 190, not 160.
    e.SetAt(40, e.pins.Active(), 0);
    e.SetAt(70, e.pins.Active(), 1);
    e.host.Run(200);
    ExpectSamples(e.Out(), {{39, 0.29f}, {40, 0.0f}, {69, 0.0f}, {70, 0.3f}, {100, 0.6f}});
    EXPECT_EQ(Simplify(e.StatusesFrom(10)), (std::vector<StatusAt>{{10, 2}, {40, 1}, {70, 2}, {190, 1}}));
}

TEST(EnvelopeActive, FastGateModeReportsStreamingOnlyAtEvents) {
    Envelope e(kBuilds[0]);
    AdsrPatch(e);
    e.Choice(e.pins.FastMode(), 1);
    e.GateAt(10, 1.0);
    e.GateAt(300, 0.0);
    e.host.Run(600);
    // In this mode the start of the sustain at 160 and the end of the release at 380 bring no
    // static report.
    EXPECT_EQ(Simplify(e.StatusesFrom(1)), (std::vector<StatusAt>{{10, 2}, {300, 2}}));
    ExpectSamples(e.Out(), {{60, 0.5f}, {200, 0.5f}, {340, 0.25f}});
}

// BuildName makes the test names Stages16 and Stages8 from the stage counts, so two builds with
// the same count would clash.
INSTANTIATE_TEST_SUITE_P(Builds, EnvelopeStages, testing::ValuesIn(kBuilds), BuildName);

}  // namespace
}  // namespace contoura_test
