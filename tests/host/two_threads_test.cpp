// The host's two-thread mode: the GUI object is called on the GUI thread
// only, also for a GUI pin that an input event on the DSP side changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "morph_test_support.h"
#include "host.h"

namespace {

using namespace morph_test;

constexpr strata::MorphPins kSinglePins{1};

class TwoThreads : public ::testing::Test {
protected:
    TwoThreads() : module(host.Add(kSingle)) {
        module.StartDsp();
        module.StartGui(false);
        host.SetTwoThreads(true);
    }
    ~TwoThreads() override { host.SetTwoThreads(false); }

    // One run on a thread of its own, as the DSP side runs beside the GUI.
    void RunOnDspThread(uint32_t samples) {
        std::thread dsp([this, samples] { host.Run(samples); });
        dsp.join();
    }
    float Shown(int32_t level) const { return module.GuiFloat(kSinglePins.firstLevel + level); }

    host::Host host;
    host::ModuleInstance& module;
};

// The preset text pin "ES" is a GUI pin the DSP object reads too: set on the
// DSP side, its new text reaches the GUI object by the GUI thread's PumpGui.
TEST_F(TwoThreads, AGuiPinSetByADspSideEventIsNoticedOnTheGuiThread) {
    const int32_t slot = module.Pins()[static_cast<size_t>(kSinglePins.firstPresetText)].slot;
    ASSERT_GE(slot, 0);
    const size_t requestsBefore = module.GuiRequests().size();
    module.SetInputTextAt(host.Clock() + 5, slot, PresetText(OneLevel(3, 0.5f)), PS_ONE_CHANGE);
    RunOnDspThread(64);
    EXPECT_EQ(module.GuiText(0), PresetText(OneLevel(3, 0.5f)));  // the pin holds the text at once
    EXPECT_EQ(module.GuiRequests().size(), requestsBefore);       // but the GUI object was not called
    EXPECT_EQ(Shown(3), 0.0f);
    module.PumpGui();
    EXPECT_EQ(Shown(3), 5.0f);
    // Delivered once: a second pump has nothing more to tell.
    const size_t requestsAfter = module.GuiRequests().size();
    module.PumpGui();
    EXPECT_EQ(module.GuiRequests().size(), requestsAfter);
}

}  // namespace
