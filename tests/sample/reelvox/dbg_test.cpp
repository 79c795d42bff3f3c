/*
 * Prints selected output samples of a ramp looped over 100.5 elements, around its wraps, without
 * checking them.
 */
#include "reelvox_fixture.h"
#include <cstdio>
using namespace reelvox_test;
TEST_F(PlayerTest, Dbg) {
    Load(Ramp(200, 0.0f), sample::kPlayModeLoopRelease);
    Loop(0, 200, 0, 100, 0x80000000u);
    GateAt(h.Clock(), 1.0f);
    const std::vector<float> out = Run(300);
    for (int t : {0,1,2,50,99,100,101,102,150,200,201,202}) printf("%d %.9g\n", t, out[t]);
}
