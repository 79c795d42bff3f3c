// The double-click reset and randomiser through the host: trigger edges to
// messages, the GUI's answers, and double-clicks on "Mouse Down" by the tick count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"
#include "tamblor_pins.h"
#include "kernel/test_hooks_provider.h"
#include "pin_rows.h"

namespace {

using namespace tamblor;

// The trigger inputs are the only DSP-side pins: slot = index.
constexpr int32_t kRandomSlot = kRandomTriggerPin;
// The message values that the tests expect are 1 for random, 2 for reset and 3 for memorise.
constexpr int32_t kResetSlot = kResetTriggerPin;
constexpr int32_t kMemoriseSlot = kMemoriseTriggerPin;

class ResetRandomiser : public ::testing::Test {
protected:
    // host must stay declared above module: members are initialised in declaration order, and
    // module is bound to what host.Add returns.
    ResetRandomiser() : host(44100.0f, 64), module(host.Add("QV_GUI_Tamblor")) {}
    // Runs after a failed assertion too, so a tick count set by one test doesn't stay in force for
    // the next.
    ~ResetRandomiser() override { platform::testing::ReleaseTickCount(); }

    // The records are cleared last, so the requests made while starting don't count in a test's
    // expectations.
    void Start() {
        module.StartDsp();
        module.StartGui();
        host.Run(64);
        module.ClearRecords();
    }

    // The values of the messages the DSP object sent since the last clear.
    std::vector<int32_t> Messages() const {
        std::vector<int32_t> values;
        for (const host::Request& r : module.DspRequests())
            if (r.opcode == DSPREQ_SEND_TO_GUI) values.push_back(r.value);
        return values;
    }

    // The tick is set before the press, which is timed by it. The release puts the pin back to 0,
    // so the next call is a new press.
    void PressAt(uint32_t tick) {
        platform::testing::SetTickCount(tick);
        module.SetGuiInt(kMouseDownPin, 1);
        module.SetGuiInt(kMouseDownPin, 0);
    }

    host::Host host;
    host::ModuleInstance& module;
};

TEST_F(ResetRandomiser, DescribesItselfAndItsPins) {
    const SEModuleDescriptor& d = module.Descriptor();
    EXPECT_STREQ(d.moduleName, "QV_GUI_Tamblor");
    EXPECT_STREQ(d.uniqueId, "GUI_Tamblor_QV2010");
    // rfind with position 0 can match at the start alone, so this is a prefix test and leaves the
    // rest of the text open.
    EXPECT_EQ(std::string(d.aboutText).rfind("GUI Tamblor\nVer:3.00", 0), 0u);
    EXPECT_EQ(d.moduleFlags, 0);
    EXPECT_EQ(d.guiFlags, 0);
    EXPECT_EQ(d.sdkVersion, 2240);
    const std::vector<test_support::PinRow> expected = {
        {"Random Trigger (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0},
        {"Reset Trigger (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0},
        {"Memorise Setting->Reset (button)", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0},
        {"Reset Value", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x10400},
        {"DblClick Time(ms)", DR_INPUT, DT_INT32, nullptr, nullptr, 0x400},
        {"Mouse Down", DR_OUT, DT_SWITCH, nullptr, nullptr, 0x400},
        {"Animation", DR_OUT, DT_FLOAT32, nullptr, nullptr, 0x400},
    };
    // The three triggers have DSP slots equal to their pin index; the four GUI pins have none,
    // shown as -1.
    const int32_t slots[] = {0, 1, 2, -1, -1, -1, -1};
    ASSERT_EQ(module.Pins().size(), 7u);
    EXPECT_TRUE(test_support::PinsMatch(module, expected));
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(module.Pin(i).slot, slots[i]) << module.Pin(i).label;
}

TEST_F(ResetRandomiser, AFreshModuleTakes200MsAndOnlySleeps) {
    Start();
    EXPECT_EQ(module.GuiInt(kDoubleClickTimePin), 200);
    EXPECT_EQ(module.PanelWidth(), 0);  // draws nothing
    host.Run(256);
    EXPECT_TRUE(module.Asleep());
    EXPECT_TRUE(Messages().empty());
    // A time set before start stays.
    host::Host other;
    host::ModuleInstance& kept = other.Add("QV_GUI_Tamblor");
    kept.SetGuiInt(kDoubleClickTimePin, 350, false);
    kept.StartGui(true);
    EXPECT_EQ(kept.GuiInt(kDoubleClickTimePin), 350);
}

// Rises from 0 or below (-0.0 included) to above 0, one message each, at
// every status event of the input with the sample at the event's time.
TEST_F(ResetRandomiser, EachRisingTriggerEdgeSendsOneMessage) {
    Start();
    // Times count from the current clock because Start() has already run a block. Nine different
    // sample times fix the order of the messages.
    const uint32_t t = host.Clock();
    module.SetInputAt(t + 1, kRandomSlot, 1.0);
    module.SetInputAt(t + 2, kRandomSlot, 2.0);
    module.SetInputAt(t + 3, kRandomSlot, 0.0);
    module.SetInputAt(t + 4, kRandomSlot, 1.0);
    module.SetInputAt(t + 5, kResetSlot, -0.0);
    module.SetInputAt(t + 6, kResetSlot, 0.5);
    module.SetInputAt(t + 7, kMemoriseSlot, -3.0);
    module.SetInputAt(t + 8, kMemoriseSlot, 1e-30);
    module.SetInputAt(t + 9, kMemoriseSlot, 1e-30);
    host.Run(64);
    // Random rises at t+1 and t+4, as 1.0 to 2.0 is no rise from 0 or below. Reset rises from -0.0
    // to 0.5, and memorise from -3.0 to 1e-30; the repeated 1e-30 sends nothing.
    EXPECT_EQ(Messages(), (std::vector<int32_t>{1, 1, 2, 3}));
    for (const host::Request& r : module.DspRequests())
        if (r.opcode == DSPREQ_SEND_TO_GUI) {
            EXPECT_EQ(r.index, 0);
        }
}

TEST_F(ResetRandomiser, AFirstEventAlreadyHighSendsAMessage) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_GUI_Tamblor");
    m.StartDsp(false);
    // The input has no earlier low event here: its first status event already carries 1.0 and must
    // count as a rise.
    m.SetInput(kResetSlot, 1.0, PS_STATIC);
    h.Run(64);
    int32_t sent = 0;
    for (const host::Request& r : m.DspRequests()) sent += r.opcode == DSPREQ_SEND_TO_GUI && r.value == 2;
    EXPECT_EQ(sent, 1);
}

TEST_F(ResetRandomiser, MemoriseChangeAndResetReturnsToTheMemorisedValue) {
    Start();
    module.SetGuiFloat(kAnimationPin, 0.75f);  // from the controlled module
    module.SetInput(kMemoriseSlot, 1.0);
    host.Run(64);
    EXPECT_EQ(module.GuiFloat(kResetValuePin), 0.75f);
    // Moved away from the memorised value, so the 0.75 below can come only from the reset.
    module.SetGuiFloat(kAnimationPin, 0.1f);
    module.SetInput(kResetSlot, 1.0);
    host.Run(64);
    EXPECT_EQ(module.GuiFloat(kAnimationPin), 0.75f);
    // A reset value from outside is the next target.
    module.SetGuiFloat(kResetValuePin, 0.3f);
    // The input still stands at 1.0 from the reset above; without this drop the next 1.0 would be
    // no rising edge.
    module.SetInput(kResetSlot, 0.0);
    module.SetInput(kResetSlot, 1.0);
    host.Run(64);
    EXPECT_EQ(module.GuiFloat(kAnimationPin), 0.3f);
}

TEST_F(ResetRandomiser, RandomGivesAValueWithinZeroAndOne) {
    Start();
    for (int rise = 0; rise < 20; ++rise) {
        // -5 lies outside the accepted range, so a rise that wrote no new value fails.
        module.SetGuiFloat(kAnimationPin, -5.0f);
        module.SetInput(kRandomSlot, 0.0);
        module.SetInput(kRandomSlot, 1.0);
        host.Run(64);
        const float value = module.GuiFloat(kAnimationPin);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST_F(ResetRandomiser, OtherMessagesAreIgnored) {
    Start();
    module.SetGuiFloat(kAnimationPin, 0.4f);
    module.SetGuiFloat(kResetValuePin, 0.9f);
    module.ClearRecords();
    // 0 and 4 lie just outside the messages 1 to 3. 0x10002 has 2 in its low half, so it would act
    // as a reset if the value were cut to 16 bits.
    for (int32_t value : {0, 4, -1, 0x10002})
        module.GuiCommand(GUICMD_DSP_MESSAGE, 0, value, nullptr, 0.0f);
    EXPECT_EQ(module.CountGui(GUIREQ_SET_PIN_VALUE), 0);
    EXPECT_EQ(module.GuiFloat(kAnimationPin), 0.4f);
    EXPECT_EQ(module.GuiFloat(kResetValuePin), 0.9f);
}

// Presses at 0, 150 and 300 ms with 200 ms: each press starts a new
// interval, so the second and the third reset "Animation".
TEST_F(ResetRandomiser, PressesWithinTheDoubleClickTimeReset) {
    Start();
    module.SetGuiFloat(kResetValuePin, 0.25f);
    struct Press {
        uint32_t tick;
        // The time must be less than 200 ms: 50500 comes exactly 200 after 50300 and doesn't
        // reset, while 50699 comes 199 after 50500 and does.
        bool resets;
    } presses[] = {{50000, false}, {50150, true}, {50300, true}, {50500, false}, {50699, true}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.tick);
        module.SetGuiFloat(kAnimationPin, 0.8f);
        PressAt(p.tick);
        EXPECT_EQ(module.GuiFloat(kAnimationPin), p.resets ? 0.25f : 0.8f);
    }
    // Across the tick count's wrap the difference still counts.
    PressAt(0xFFFFFFF0u);
    // Set after the first press, so only the second one can bring 0.25. 0x50 - 0xFFFFFFF0 is 0x60
    // in 32-bit unsigned arithmetic, 96 ms.
    module.SetGuiFloat(kAnimationPin, 0.8f);
    PressAt(0x50u);
    EXPECT_EQ(module.GuiFloat(kAnimationPin), 0.25f);
}

TEST_F(ResetRandomiser, ATimeOfZeroOrLessMakesNoDoubleClick) {
    Start();
    module.SetGuiFloat(kResetValuePin, 0.25f);
    // Both presses come at the same tick, a difference of 0, which is not below a time of 0. With
    // -100 the sign matters: taken as unsigned it would be a huge time, and the second press would
    // reset.
    for (int32_t time : {0, -100}) {
        SCOPED_TRACE(time);
        module.SetGuiInt(kDoubleClickTimePin, time);
        EXPECT_EQ(module.GuiInt(kDoubleClickTimePin), time);  // not replaced after start
        module.SetGuiFloat(kAnimationPin, 0.8f);
        PressAt(70000);
        PressAt(70000);
        EXPECT_EQ(module.GuiFloat(kAnimationPin), 0.8f);
    }
}

}  // namespace
