// The DSP-to-GUI value converters through the host: what each build shows
// for a sample, how often it sends while the input streams, and when it sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host.h"
#include "ovrin_pins.h"
#include "pin_rows.h"

namespace {

// The inputs come first, so their slots equal their indices.
constexpr int32_t kUpdateOnStartSlot = value_display::kUpdateOnStartPin;
constexpr int32_t kVoltsSlot = value_display::kVoltsPin;
constexpr int32_t kShownPin = value_display::kDisplayPin;

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Clocks at which the DSP object sent a sample to its GUI object.
std::vector<uint32_t> SendClocks(const host::ModuleInstance& m) {
    std::vector<uint32_t> clocks;
    for (const host::Request& r : m.DspRequests())
        if (r.opcode == DSPREQ_SEND_TO_GUI) clocks.push_back(r.clock);
    return clocks;
}

// A started converter with its GUI, "Update On Start?" NO, whose first run
// (which shows nothing) is over; the object sleeps.
struct Converter {
    explicit Converter(const char* plugin, float rate = 44100.0f, int32_t block = 64) : h(rate, block), m(h.Add(plugin)) {
        m.StartGui();
        m.StartDsp();
        h.Run(static_cast<uint32_t>(block));
    }
    host::Host h;
    host::ModuleInstance& m;
};

TEST(ValueDisplay, ShowsAStepInVoltsInEachBuild) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* plugin;
        float sample;
        int32_t shown;  // raw pin value: int, switch, or float bits
    } cases[] = {
        {"QV_Ovrin_Int", 0.25f, 2},    // 2.5: ties to even
        {"QV_Ovrin_Int", 0.35f, 4},    // 3.5 in single precision
        {"QV_Ovrin_Int", -0.25f, -2},
        {"QV_Ovrin_Int", 0.15f, 2},
        {"QV_Ovrin_Int", -0.0f, 0},
        {"QV_Ovrin_Int", nan, 0},
        {"QV_Ovrin_Int", 1e30f, INT32_MAX},
        {"QV_Ovrin_Int", -1e30f, INT32_MIN},
        {"QV_Ovrin_Float", 0.25f, static_cast<int32_t>(Bits(2.5f))},
        {"QV_Ovrin_Float", 0.35f, static_cast<int32_t>(Bits(0.35f * 10.0f))},
        {"QV_Ovrin_Float", -0.0f, static_cast<int32_t>(Bits(-0.0f))},
        {"QV_Ovrin_Bool", 0.0f, 0},
        {"QV_Ovrin_Bool", -0.001f, 1},
        {"QV_Ovrin_Bool", -0.0f, 0},
        {"QV_Ovrin_Bool", nan, 0},
        {"QV_Ovrin_Bool", 1e-30f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " sample " + std::to_string(c.sample));
        Converter t(c.plugin);
        t.m.SetGuiInt(kShownPin, 12345, false);
        t.m.SetInput(kVoltsSlot, c.sample);
        t.h.Run(64);
        EXPECT_EQ(t.m.CountGui(GUIREQ_SET_PIN_VALUE), 1);
        EXPECT_EQ(t.m.GuiInt(kShownPin), c.shown);
    }
    // A float NaN is shown as it is.
    Converter t("QV_Ovrin_Float");
    t.m.SetInput(kVoltsSlot, nan);
    t.h.Run(64);
    EXPECT_TRUE(std::isnan(t.m.GuiFloat(kShownPin)));
}

TEST(ValueDisplay, AStepIsSentOnceAndTheObjectSleeps) {
    Converter t("QV_Ovrin_Float");
    t.m.ClearRecords();
    t.m.SetInputAt(t.h.Clock() + 10, kVoltsSlot, 0.1, PS_STATIC);
    t.h.Run(640);
    EXPECT_EQ(SendClocks(t.m), std::vector<uint32_t>{t.h.Clock() - 630});
    EXPECT_EQ(t.m.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(t.m.Asleep());
    EXPECT_FLOAT_EQ(t.m.GuiFloat(kShownPin), 1.0f);
}

TEST(ValueDisplay, UpdateOnStartDecidesWhetherTheFirstValueIsShown) {
    for (int update : {0, 1}) {
        SCOPED_TRACE(update ? "YES" : "NO");
        host::Host h(44100.0f, 64);
        host::ModuleInstance& m = h.Add("QV_Ovrin_Int");
        m.StartGui();
        m.StartDsp(false);
        m.SetInput(kUpdateOnStartSlot, update, PS_STATIC);
        m.SetInput(kVoltsSlot, 0.5, PS_STATIC);
        h.Run(128);
        EXPECT_EQ(m.CountGui(GUIREQ_SET_PIN_VALUE), update);
        EXPECT_TRUE(m.Asleep());
        // The next change is shown either way.
        m.SetInput(kVoltsSlot, 0.3);
        h.Run(128);
        EXPECT_EQ(m.CountGui(GUIREQ_SET_PIN_VALUE), update + 1);
        EXPECT_EQ(m.GuiInt(kShownPin), 3);
    }
    // With the host's start-up events: NO hides the value at start.
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add("QV_Ovrin_Int");
    m.StartGui();
    m.StartDsp();
    h.Run(256);
    EXPECT_EQ(m.CountDsp(DSPREQ_SEND_TO_GUI), 0);
    EXPECT_TRUE(m.Asleep());
}

TEST(ValueDisplay, StreamingInputIsSentOncePerPeriodOfRuns) {
    struct Case {
        float rate;
        int32_t block;
        uint32_t startClock;
        uint32_t everyNthRun;
    } cases[] = {
        {44100.0f, 1024, 0, 2},   // 1102 samples between sends
        {48000.0f, 1024, 0, 2},   // 1200
        {44100.0f, 551, 0, 2},    // 1102 = 2 runs exactly
        {48000.0f, 551, 0, 3},    // 1200 needs a third run
        // Across the clock's wrap: the clock wraps before the next send is due,
        // and the next send's clock wraps before the clock does.
        {44100.0f, 1024, 0u - 6000u, 2},
        {44100.0f, 1024, 0u - 5146u, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " block " + std::to_string(c.block) + " from " +
                     std::to_string(c.startClock));
        host::Host h(c.rate, c.block);
        h.SetClock(c.startClock);
        host::ModuleInstance& m = h.Add("QV_Ovrin_Float");
        m.StartGui();
        m.StartDsp(false);
        m.SetInput(kUpdateOnStartSlot, 1, PS_STATIC);
        auto source = [](uint32_t clock) { return static_cast<float>(clock % 1000u) * 0.001f; };
        m.SetStreamAt(c.startClock, kVoltsSlot, source);
        const uint32_t runs = 12;
        std::vector<uint32_t> expected;
        for (uint32_t run = 0; run < runs; run += c.everyNthRun) expected.push_back(c.startClock + run * static_cast<uint32_t>(c.block));
        std::vector<float> shown;
        for (uint32_t run = 0; run < runs; ++run) {
            h.Run(static_cast<uint32_t>(c.block));
            if (run % c.everyNthRun == 0) shown.push_back(m.GuiFloat(kShownPin));
        }
        EXPECT_EQ(SendClocks(m), expected);
        EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 0);
        // Each send carries the run's first sample.
        for (size_t i = 0; i < shown.size() && i < expected.size(); ++i)
            EXPECT_EQ(shown[i], source(expected[i]) * 10.0f) << i;

        // The input turns static mid-run: one more send at once, then sleep.
        const uint32_t stop = h.Clock() + 100;
        m.ClearRecords();
        m.SetInputAt(stop, kVoltsSlot, 0.2, PS_STATIC);
        h.Run(static_cast<uint32_t>(c.block) * 4);
        // (The run before the change may still carry a regular send.)
        const std::vector<uint32_t> last = SendClocks(m);
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last.back(), stop);
        EXPECT_LE(last.size(), 2u);
        EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
        EXPECT_TRUE(m.Asleep());
        EXPECT_FLOAT_EQ(m.GuiFloat(kShownPin), 2.0f);
    }
}

TEST(ValueDisplay, MessageIsTheSampleBitsAndGuiStopsIdleTicksOnShutdown) {
    Converter t("QV_Ovrin_Int");
    t.m.SetInput(kVoltsSlot, -0.75);
    t.h.Run(64);
    std::vector<host::Request> sends;
    for (const host::Request& r : t.m.DspRequests())
        if (r.opcode == DSPREQ_SEND_TO_GUI) sends.push_back(r);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(FromBits(sends[0].value), -0.75f);
    EXPECT_EQ(sends[0].index, 0);
    EXPECT_EQ(sends[0].pointer, 0);
    t.m.ShutdownGui();
    ASSERT_FALSE(t.m.GuiRequests().empty());
    EXPECT_EQ(t.m.GuiRequests().back().opcode, GUIREQ_IDLE_TICKS);
    EXPECT_EQ(t.m.GuiRequests().back().index, 0);
}

TEST(ValueDisplay, PinTablesOfTheThreeBuilds) {
    struct Build {
        const char* plugin;
        const char* label;
        int32_t datatype;
        const char* id;
    } builds[] = {{"QV_Ovrin_Int", "Int", DT_INT32, "Ovrin_Int_QV2010"},
                  {"QV_Ovrin_Float", "Float", DT_FLOAT32, "Ovrin_Float_QV2010"},
                  {"QV_Ovrin_Bool", "Bool", DT_SWITCH, "Ovrin_Bool_QV2010"}};
    for (const Build& b : builds) {
        host::Host h;
        host::ModuleInstance& m = h.Add(b.plugin);
        EXPECT_STREQ(m.Descriptor().moduleName, b.plugin);
        EXPECT_STREQ(m.Descriptor().uniqueId, b.id);
        EXPECT_TRUE(test_support::PinsMatch(m, {{"Update On Start?", DR_INPUT, DT_CHOICE, "0", "NO,YES", IO_HOST_FLAG_4000},
                                                {"Volts", DR_INPUT, DT_FSAMPLE, nullptr, nullptr, 0},
                                                {b.label, DR_OUT, b.datatype, nullptr, nullptr, IO_UI_COMMUNICATION}}));
        EXPECT_EQ(m.Pin(value_display::kUpdateOnStartPin).slot, kUpdateOnStartSlot);
        EXPECT_EQ(m.Pin(value_display::kVoltsPin).slot, kVoltsSlot);
        EXPECT_NE(m.Pin(value_display::kVoltsPin).variable, nullptr);
        EXPECT_EQ(m.Pin(kShownPin).variable, nullptr);
        EXPECT_EQ(m.Pin(kShownPin).slot, -1);
    }
}

}  // namespace
