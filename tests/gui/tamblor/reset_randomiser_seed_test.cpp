// The randomiser's values from a known seed: the first start in the process
// seeds the shared generator, a second instance's start does not, and both
// instances step the same words.
#include <gtest/gtest.h>

#include "host.h"
#include "tamblor_pins.h"
#include "kernel/test_hooks_provider.h"

namespace {

using namespace tamblor;

// The trigger inputs are the only DSP-side pins: slot = index.
constexpr int32_t kRandomSlot = kRandomTriggerPin;

TEST(ResetRandomiserSeed, TheFirstStartSeedsFromTheTickAndInstancesShareTheWords) {
    host::Host host(44100.0f, 64);
    host::ModuleInstance& first = host.Add("QV_GUI_Tamblor");
    host::ModuleInstance& second = host.Add("QV_GUI_Tamblor");
    platform::testing::SetTickCount(0x1234);
    first.StartGui();
    platform::testing::SetTickCount(0x9999);
    second.StartGui();
    platform::testing::ReleaseTickCount();
    first.StartDsp();
    second.StartDsp();
    host.Run(64);
    // Seeded at 0x1234 the words become 0xE0019C01 and 0x7617439B.
    first.SetInput(kRandomSlot, 1.0);
    host.Run(64);
    EXPECT_FLOAT_EQ(first.GuiFloat(kAnimationPin), 0.96131110f);  // word A 0x76187B9B
    second.SetInput(kRandomSlot, 1.0);
    host.Run(64);
    EXPECT_FLOAT_EQ(second.GuiFloat(kAnimationPin), 0.83653450f);  // word A 0x56271F9C
}

}  // namespace
