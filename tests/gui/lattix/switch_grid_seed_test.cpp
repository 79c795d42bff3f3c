// The switch grid's random switches from a known seed: the first start in
// the process seeds the shared generator, a second instance's start does not.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "lattix_pins.h"
#include "kernel/test_hooks_provider.h"

namespace {

using lattix::kDataStorePin;
using lattix::kLevelsDisplayedPin;

TEST(SwitchGridSeed, TheFirstStartSeedsFromTheTickAndInstancesShareTheWords) {
    host::Host host(44100.0f, 64);
    host::ModuleInstance& first = host.Add("QV_GUI_Lattix_x8");
    host::ModuleInstance& second = host.Add("QV_GUI_Lattix_x8");
    for (host::ModuleInstance* grid : {&first, &second}) {
        grid->SetGuiText(kDataStorePin, std::string(512, '\x01'), false);
        grid->SetGuiInt(kLevelsDisplayedPin, 8, false);
    }
    platform::testing::SetTickCount(0x1234);
    first.StartGui();
    platform::testing::SetTickCount(0x9999);
    second.StartGui();  // no second seeding
    platform::testing::ReleaseTickCount();
    // Steps 1-8 of the words seeded at 0x1234: on where the signed word is -64 or more.
    first.PointerDown(10, 10, KEY_SHIFT_FLAG | KEY_CONTROL_FLAG);
    const std::string firstEight = std::string("\x01\x01\x01\x01\x01\x02\x02\x01", 8);
    EXPECT_EQ(first.GuiText(kDataStorePin), std::string(512, '\x01'));  // stored at the paint
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first.GuiFloat(76 + i), firstEight[static_cast<size_t>(i)] == 2 ? 10.0f : 0.0f) << i;
    // Steps 9-16 go to the other instance.
    second.PointerDown(10, 10, KEY_SHIFT_FLAG | KEY_CONTROL_FLAG);
    const std::string nextEight = std::string("\x02\x01\x02\x02\x01\x01\x02\x02", 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(second.GuiFloat(76 + i), nextEight[static_cast<size_t>(i)] == 2 ? 10.0f : 0.0f) << i;
}

}  // namespace
