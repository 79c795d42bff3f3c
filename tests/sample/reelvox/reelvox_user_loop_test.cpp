// The User loop settings of the one-output player: "User Loop Fraction"
// (static and streaming, up to the top of its range) and the Alternate
// "User Loop Mode".
#include "reelvox_fixture.h"

namespace reelvox_test {
namespace {

// A 200-element ramp (an output value is the position it was read at) played
// in User mode, Loop/Rel, by a note that starts in its loop 0..100.
void UserLoopRelease(Player& p) {
    p.server.LoadFloat(0, Ramp(200, 0.0f));
    host::ModuleInstance& m = p.m;
    m.SetInput(kActive, 1);
    m.SetInput(kParameters, 1);
    m.SetInput(kUserPlayMode, 4);
    m.SetInput(kUserLoopStart, 0.0f);
    m.SetInput(kUserLoopEnd, 5.0f);  // 50 %: element 100
}

// The distances every wrap jumps back by, in elements.
std::vector<float> JumpsBack(const std::vector<float>& out, float step) {
    std::vector<float> jumps;
    for (size_t t = 1; t < out.size(); ++t)
        if (out[t] < out[t - 1]) jumps.push_back(out[t - 1] + step - out[t]);
    return jumps;
}

TEST(ReelvoxUserLoop, FractionLengthensEveryPass) {
    struct Case {
        const char* name;
        std::vector<float> fraction;  // pin samples; one sample is a static value
        bool highAccuracy;            // a streaming rate played by the High variant, else a static rate (Low)
        float firstJump, laterJumps;  // 100 elements + the fraction in force
    };
    const float top = 101.0f;  // the top of the range keeps the largest fraction, not a wrapped one
    const Case cases[] = {
        {"0.625 V", {0.0625f}, false, 100.625f, 100.625f},
        {"0.625 V, High", {0.0625f}, true, 100.625f, 100.625f},
        {"1.0 V", {0.1f}, false, top, top},
        {"1.0 V, High", {0.1f}, true, top, top},
        // Streaming: 0 at the event, then taken at every wrap.
        {"streaming 0.625 V", {0.0f, 0.0625f}, false, 100.0f, 100.625f},
        {"streaming 1.0 V", {0.0f, 0.1f}, false, 100.0f, top},
        {"streaming 1.0 V, High", {0.0f, 0.1f}, true, 100.0f, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        UserLoopRelease(p);
        if (c.fraction.size() == 1) {
            p.m.SetInput(kUserLoopFraction, c.fraction[0]);
        } else {
            p.m.SetSamplesAt(p.h.Clock(), kUserLoopFraction, c.fraction);
        }
        if (c.highAccuracy) {
            p.m.SetInput(kAccuracy, 1);
            p.m.SetSamplesAt(p.h.Clock(), kRate, {0.125f});
        } else {
            p.m.SetInput(kRate, 0.125f);
        }
        p.m.SetInput(kGate, 1.0f);
        p.h.Run(500);
        const std::vector<float> jumps = JumpsBack(p.m.Output(kOut), 1.25f);
        ASSERT_GE(jumps.size(), 4u);
        EXPECT_NEAR(jumps[0], c.firstJump, 1e-3f);
        for (size_t i = 1; i < jumps.size(); ++i) EXPECT_NEAR(jumps[i], c.laterJumps, 1e-3f) << i;
    }
}

// A fraction set while User is in force and a note plays takes effect at the
// next wrap, without "Play Paramaters" being chosen again.
TEST(ReelvoxUserLoop, FractionChangedDuringANoteInUserMode) {
    Player p;
    UserLoopRelease(p);
    p.m.SetInput(kRate, 0.125f);
    p.m.SetInput(kGate, 1.0f);
    p.h.Run(320);  // 80 samples a pass: three wraps at the plain loop length
    const std::vector<float> before = JumpsBack(p.m.Output(kOut), 1.25f);
    ASSERT_GE(before.size(), 3u);
    for (float jump : before) EXPECT_NEAR(jump, 100.0f, 1e-3f);

    p.m.ClearRecords();
    p.m.SetInput(kUserLoopFraction, 0.0625f);
    p.h.Run(400);
    const std::vector<float> after = JumpsBack(p.m.Output(kOut), 1.25f);
    ASSERT_GE(after.size(), 4u);
    for (float jump : after) EXPECT_NEAR(jump, 100.625f, 1e-3f);
}

TEST(ReelvoxUserLoop, AlternateReflectsOnlyInUserMode) {
    // Exact copy of a ramp, loop 0..10: Alternate plays 0..9, then 10 down to 0,
    // then up again; Forward starts again at 0.
    const std::vector<float> alternate = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3};
    const std::vector<float> forward = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3};
    struct Case {
        const char* name;
        bool modeFirst;  // "User Loop Mode" set before "Play Paramaters" turns to User, else after
        int userLoopMode;
        bool userMode;
        const std::vector<float>& expected;
    };
    const Case cases[] = {
        {"Alternate, then User", true, 1, true, alternate},
        {"User, then Alternate", false, 1, true, alternate},
        {"Forward", false, 0, true, forward},
        {"Alternate in Sample mode, Forward slot", false, 1, false, forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        p.server.LoadFloat(0, Ramp(40, 0.0f), {}, sample::kPlayModeLoopRelease);
        p.server.BeginLoad(0);
        p.server.SetPoints(0, 0, 40, 0, 10);
        p.server.FinishLoad(0);
        p.m.SetInput(kActive, 1);
        p.m.SetInput(kUserPlayMode, 4);
        p.m.SetInput(kUserLoopStart, 0.0f);
        p.m.SetInput(kUserLoopEnd, 2.5f);  // 25 %: element 10
        if (c.modeFirst) p.m.SetInput(kUserLoopMode, c.userLoopMode);
        if (c.userMode) p.m.SetInput(kParameters, 1);
        if (!c.modeFirst) p.m.SetInput(kUserLoopMode, c.userLoopMode);
        p.m.SetInput(kGate, 1.0f);
        p.h.Run(24);
        const std::vector<float>& out = p.m.Output(kOut);
        ASSERT_GE(out.size(), 24u);
        for (size_t t = 0; t < 24; ++t) EXPECT_EQ(out[t], c.expected[t]) << t;
    }
}

}  // namespace
}  // namespace reelvox_test
