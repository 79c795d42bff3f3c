// The GUI-to-DSP value converters through the host: the output from the
// clock of a GUI change, its one status report, and the sleep after a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"
#include "kestrin_pins.h"
#include "pin_rows.h"

namespace {

using value_source::kValuePin;
using value_source::kVoltsPin;

constexpr int32_t kVoltsSlot = kVoltsPin;  // both pins are DSP-side pins
constexpr int32_t kValueSlot = kValuePin;  // the GUI value, shared with the DSP side
constexpr int32_t kBlock = 64;

TEST(ValueSource, PinTablesOfBothBuilds) {
    struct Case {
        const char* plugin;
        test_support::PinRow value;
    } cases[] = {
        {"QV_Kestrin_Float", {"Float (PatchMem)", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x8400}},
        {"QV_Kestrin_Int", {"Int (PatchMem)", DR_INPUT, DT_INT32, nullptr, nullptr, 0x8400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        EXPECT_TRUE(test_support::PinsMatch(m, {{"Volts", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0}, c.value}));
        EXPECT_EQ(m.Pin(kVoltsPin).slot, kVoltsSlot);
        EXPECT_EQ(m.Pin(kValuePin).slot, kValueSlot);
        EXPECT_NE(m.Pin(kVoltsPin).variable, nullptr);
        EXPECT_NE(m.Pin(kValuePin).variable, nullptr);
    }
}

TEST(ValueSource, OutputFollowsTheGuiValueFromTheClockOfItsEvent) {
    struct Case {
        const char* plugin;
        double value;
        float out;
    } cases[] = {
        {"QV_Kestrin_Float", 5.0, 5.0f * 0.1f},
        {"QV_Kestrin_Float", -2.5, -2.5f * 0.1f},
        {"QV_Kestrin_Int", 7, 7.0f * 0.1f},
        {"QV_Kestrin_Int", -3, -3.0f * 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " " + std::to_string(c.value));
        host::Host h(44100.0f, kBlock);
        host::ModuleInstance& m = h.Add(c.plugin);
        m.StartGui();
        m.StartDsp();
        h.Run(4 * kBlock);
        ASSERT_TRUE(m.Asleep());
        m.ClearRecords();
        const uint32_t at = h.Clock() + 20;  // inside the next block
        m.SetInputAt(at, kValueSlot, c.value);
        h.Run(4 * kBlock);
        const std::vector<float>& out = m.Output(kVoltsSlot);
        ASSERT_EQ(out.size(), 4u * kBlock);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i < 20 ? 0.0f : c.out) << i;
        const std::vector<host::StatusReport> statuses = m.StatusesOf(kVoltsSlot);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].status, PS_ONE_CHANGE);
        EXPECT_EQ(statuses[0].clock, at);
        EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
        EXPECT_TRUE(m.Asleep());
    }
}

TEST(ValueSource, AChangeThroughTheGuiPinKeepsFillingForABlockThenSleeps) {
    host::Host h(44100.0f, kBlock);
    host::ModuleInstance& m = h.Add("QV_Kestrin_Int");
    m.StartGui();
    m.StartDsp();
    h.Run(kBlock);
    m.ClearRecords();
    m.SetGuiInt(kValuePin, 7);  // as the user would
    std::vector<uint32_t> sleeps;
    for (int block = 0; block < 4; ++block) {
        h.Run(kBlock);
        if (m.CountDsp(DSPREQ_SLEEP) > static_cast<int>(sleeps.size())) sleeps.push_back(h.Clock());
    }
    // The whole first block after the change is filled, and the sleep comes with it.
    EXPECT_EQ(sleeps, std::vector<uint32_t>{2u * kBlock});
    const std::vector<float>& out = m.Output(kVoltsSlot);
    for (float sample : out) EXPECT_EQ(sample, 0.7f);
    EXPECT_EQ(m.StatusesOf(kVoltsSlot).size(), 1u);
}

TEST(ValueSource, FreshObjectSleepsAfterItsFirstRun) {
    host::Host h(44100.0f, kBlock);
    host::ModuleInstance& m = h.Add("QV_Kestrin_Float");
    m.StartDsp(false);
    h.Run(3 * kBlock);
    EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(m.Asleep());
    EXPECT_TRUE(m.Statuses().empty());
    for (float sample : m.Output(kVoltsSlot)) EXPECT_EQ(sample, 0.0f);
}

TEST(ValueSource, GuiStopsIdleTicksOnShutdownAndPinsAreShared) {
    host::Host h;
    host::ModuleInstance& m = h.Add("QV_Kestrin_Float");
    EXPECT_EQ(m.Pin(0).label, "Volts");
    EXPECT_EQ(m.Pin(1).label, "Float (PatchMem)");
    EXPECT_EQ(m.Pin(1).flags, IO_UI_COMMUNICATION | IO_UI_AND_DSP);
    EXPECT_EQ(m.Pin(1).slot, 1);
    m.StartGui();
    m.ShutdownGui();
    ASSERT_EQ(m.CountGui(GUIREQ_IDLE_TICKS), 1);
    EXPECT_EQ(m.GuiRequests().back().opcode, GUIREQ_IDLE_TICKS);
    EXPECT_EQ(m.GuiRequests().back().index, 0);
    host::ModuleInstance& i = h.Add("QV_Kestrin_Int");
    EXPECT_EQ(i.Pin(1).label, "Int (PatchMem)");
    EXPECT_EQ(i.Pin(1).datatype, DT_INT32);
}

}  // namespace
