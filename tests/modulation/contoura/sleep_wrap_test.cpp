// A host that keeps calling a sleeping envelope for longer than a 32-bit
// count of samples can hold. Its own test program: it runs 2^31 samples, so
// it runs beside the other envelope tests.
#include "envelope_fixture.h"
#include "process_call.h"

namespace contoura_test {
namespace {

// Some hosts keep calling after the sleep request: every call of the hold
// asks again, also once the samples held since the countdown ran out pass
// what a 32-bit count can hold.
TEST(EnvelopeSleep, AHostThatKeepsCallingIsAskedAtEveryCallPastTwoToThe31Samples) {
    constexpr int32_t kBlock = host::kMaxBlockSize;
    static_assert(kBlock == 1 << 14, "the calls below add up to 2^31 + 4 blocks");
    Envelope e(kBuilds[1], 1000.0f, kBlock);
    e.Choice(e.pins.DisplayRate(), 0);  // no periodic refresh, which would keep it awake
    e.host.Run(kBlock);                 // the final hold, at 0, for one block: asleep
    ASSERT_TRUE(e.m.Asleep());
    const int32_t before = e.m.CountDsp(DSPREQ_SLEEP);
    constexpr int32_t kCalls = (int32_t{1} << 17) + 4;  // (2^17 + 4) x 2^14 samples: past 2^31
    for (int32_t call = 0; call < kCalls; ++call) host::CallProcessDirect(e.m.Dsp(), 0, kBlock);
    EXPECT_EQ(e.m.CountDsp(DSPREQ_SLEEP) - before, kCalls);
    EXPECT_EQ(e.m.Buffer(contoura::kPinOut)[kBlock - 1], 0.0f);
}

}  // namespace
}  // namespace contoura_test
