// Recorded outputs: every stage shape over stages of odd lengths, repeating
// while the gate is high, retriggered and released, must keep giving these
// exact samples (the curves' square roots and roundings included).
#include <gtest/gtest.h>

#include <iterator>

#include "envelope_fixture.h"
#include "output_hash.h"

namespace contoura_test {
namespace {

uint64_t RenderShape(int32_t shape) {
    Envelope e(kBuilds[0]);
    const Pins& p = e.pins;
    e.Volts(contoura::kPinStartLevel, 1.0);
    const double levels[] = {9.0, -4.0, 7.0, 3.3};
    const double lengths[] = {97, 131, 53, 7};
    for (int32_t k = 1; k <= 4; ++k) {
        e.Volts(p.Level(k), levels[k - 1]);
        e.Samples(k, lengths[k - 1]);
        e.Choice(p.Shape(k), k == 3 ? (shape + 5) % 14 : shape);
    }
    e.Choice(contoura::kPinSustain, -1);
    e.Choice(contoura::kPinRepeat, 0);  // repeat from Start while the gate is high
    e.GateAt(0, 1.0);
    e.GateAt(700, 0.0);
    e.GateAt(750, 1.0);  // a retrigger in the middle of the run
    e.GateAt(1500, 0.0);
    e.host.Run(2000);
    return test_support::HashOfSamples(e.Out());
}

TEST(ContouraShapeOutputs, StayBitForBitAsRecorded) {
    // Recorded from the module built without -fno-math-errno.
    const uint64_t recorded[] = {
        0x5b5e524f321a7731ull,  // Linear
        0x3727f9135375d398ull,  // Exp
        0x1687775267c1128bull,  // Inv.Exp
        0x49e7981851127648ull,  // Exp2
        0x2b425591874507d9ull,  // Inv.Exp2
        0x22570445092a7650ull,  // Root
        0xd08d4926a43f68dfull,  // Inv.Root
        0x7df2d2beaf7d3795ull,  // Exp.Root
        0x9dbc004c36258881ull,  // Inv.Exp.Root
        0x5f2a6f0140d03c97ull,  // S_Crv
        0xc6c45d7c1a87c0dull,  // Inv.S_Crv
        0xcb4d14e8c55e009ull,  // S_Crv2
        0x5151eab14f7fb382ull,  // Inv.S_Crv2
        0xfd23ee402dbc2871ull,  // Step
    };
    ASSERT_EQ(std::size(recorded), 14u);
    for (int32_t shape = 0; shape < 14; ++shape) {
        const uint64_t actual = RenderShape(shape);
        EXPECT_EQ(actual, recorded[shape]) << "shape " << shape << ": 0x" << std::hex << actual << "ull";
    }
}

}  // namespace
}  // namespace contoura_test
