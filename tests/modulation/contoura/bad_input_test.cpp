// Inputs the stage machine must survive: roots of an overshooting phase,
// negative or NaN times, choice values outside their lists, and a host that
// changes its block size.
#include <limits>

#include "envelope_fixture.h"
#include "envelope_info.h"

namespace contoura_test {
namespace {

TEST(EnvelopeBadInput, RootShapesStayFiniteWhenThePhaseOvershootsOne) {
    // Over 8283 samples the summed increments pass 1 before the last sample.
    for (const int32_t shape : {kRoot, kExpRoot}) {
        Envelope e(kBuilds[0], 1000.0f, 256);
        e.Set(e.pins.Level(1), 1.0);
        e.Samples(1, 8283);
        e.Set(e.pins.Level(2), 0.5);
        e.Samples(2, 100);
        e.Choice(e.pins.Shape(1), shape);
        e.Choice(contoura::kPinSustain, -1);
        e.Choice(e.pins.RetriggerMode(), 1);  // PickUp: a later start takes the output
        e.GateAt(10, 1.0);
        e.GateAt(20, 0.0);
        e.GateAt(8293, 1.0);  // retrigger right after the stage's last sample, 8292
        e.host.Run(9000);
        const std::vector<float>& out = e.Out();
        EXPECT_TRUE(AllFinite(out)) << "shape " << shape;
        EXPECT_NEAR(out[8292], 1.0f, 1e-3) << "shape " << shape;
        EXPECT_NEAR(out[8293], out[8292], 1e-6) << "shape " << shape;
    }
}

TEST(EnvelopeBadInput, NegativeOrNaNTimesNeverHangARepeatingEnvelope) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        double timeScaler;  // stream value; 0.1 is a ratio of 1
        double time1;       // samples
    };
    const Case cases[] = {
        {"negative ratio", -0.1, 10},
        {"NaN ratio", nan, 10},
        {"negative first time", 0.1, -10},
        {"NaN first time", 0.1, nan},
    };
    for (const Case& c : cases) {
        Envelope e(kBuilds[0]);
        e.Set(contoura::kPinTimeScaler, c.timeScaler);
        e.Set(e.pins.Level(1), 1.0);
        e.Samples(1, c.time1);
        e.Set(e.pins.Level(2), 0.5);
        e.Samples(2, 10);
        e.Choice(contoura::kPinSustain, -1);
        e.Choice(contoura::kPinRepeat, 0);
        e.GateAt(10, 1.0);
        e.host.Run(500);  // returns: every repeat consumes samples
        EXPECT_TRUE(AllFinite(e.Out())) << c.name;
    }
    // A first stage of no length still lasts one sample as the repeat target.
    Envelope e(kBuilds[0]);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, -10);
    e.Set(e.pins.Level(2), 0.5);
    e.Samples(2, 10);
    e.Choice(contoura::kPinSustain, -1);
    e.Choice(contoura::kPinRepeat, 0);
    e.GateAt(10, 1.0);
    e.host.Run(100);
    const std::vector<float>& out = e.Out();
    EXPECT_FLOAT_EQ(out[10], 1.0f);  // stage 1 is passed on the trigger
    EXPECT_FLOAT_EQ(out[20], 0.0f);  // then repeats: 1 sample of stage 1, 10 of stage 2
    EXPECT_FLOAT_EQ(out[21], 1.0f);
    EXPECT_FLOAT_EQ(out[31], 0.0f);
}

TEST(EnvelopeBadInput, ChoicesOutsideTheirListsAreLimitedToThem) {
    struct Case {
        int32_t sustain, repeat;
        int32_t publishedSustain, publishedRepeat;  // for 16 stages
    };
    const Case cases[] = {
        {40, 30, 15, 14},
        {-7, -9, -1, -1},
        {0, 20, -1, 14},
        {32767, -32768, 15, -1},
    };
    for (const Case& c : cases) {
        Envelope e(kBuilds[0]);
        e.m.StartGui();
        for (int32_t k = 1; k <= e.pins.stages; ++k) {
            e.Set(e.pins.Level(k), k % 2 ? 1.0 : 0.2);
            e.Samples(k, k % 3 ? 0 : 5);  // many stages of no length
        }
        e.Choice(contoura::kPinSustain, c.sustain);
        e.Choice(contoura::kPinRepeat, c.repeat);
        e.GateAt(10, 1.0);
        e.GateAt(300, 0.0);
        e.GateAt(310, 1.0);
        e.host.Run(600);
        EXPECT_TRUE(AllFinite(e.Out())) << c.sustain << "/" << c.repeat;
        const uint32_t value = static_cast<uint32_t>(e.m.GuiInt(e.pins.Info()));
        const EnvelopeInfo* info = reinterpret_cast<const EnvelopeInfo*>(static_cast<uintptr_t>(value & ~3u));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->sustain_stage, c.publishedSustain) << c.sustain << "/" << c.repeat;
        EXPECT_EQ(info->repeat_from_stage, c.publishedRepeat) << c.sustain << "/" << c.repeat;
    }
}

TEST(EnvelopeBadInput, PickUpAfterTheHostShrinksItsBlocksStartsFromTheLastOutput) {
    Envelope e(kBuilds[0], 1000.0f, 64);
    e.Set(e.pins.Level(1), 1.0);
    e.Samples(1, 100);
    e.Set(e.pins.Level(2), 0.5);
    e.Samples(2, 100);
    e.Samples(3, 100);
    e.Choice(contoura::kPinSustain, 2);
    e.Choice(e.pins.RetriggerMode(), 1);
    e.GateAt(0, 1.0);
    e.host.Run(64);
    e.host.SetBlockSize(16);
    e.GateAt(96, 0.0);
    e.GateAt(112, 1.0);  // a block start of the new size
    e.host.Run(200);
    const std::vector<float>& out = e.Out();
    EXPECT_NEAR(out[112], out[111], 1e-6);
    EXPECT_GT(out[111], 0.5f);
}

}  // namespace
}  // namespace contoura_test
