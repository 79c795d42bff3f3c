// The type hub through the host, in both builds and under every way the host
// may report the hub's own writes back to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host.h"
#include "nexuport_pins.h"
#include "pin_rows.h"

namespace {

using type_hub::Kind;
using type_hub::kBool;
using type_hub::kFloat;
using type_hub::kInt;

// Pin numbering of one build: per kind its input, then its outputs.
struct HubBuild {
    const char* plugin;
    // Both builds share one numbering scheme and differ in how many outputs a kind has, so tests
    // ask this layout for pin numbers instead of writing them out.
    type_hub::PinLayout pins;
    int In(Kind kind) const { return pins.InputPin(kind); }
    // An output number must stay below pins.outputs. Output 0 exists in both builds, which makes
    // it a usable default.
    int Out(Kind kind, int output = 0) const { return pins.OutputPin(kind, output); }
    int Direction() const { return pins.DirectionPin(); }
    bool IsInput(int pin) const { return pins.IsInput(pin); }
    Kind KindOf(int pin) const { return static_cast<Kind>(pins.KindOf(pin)); }
};

// GoogleTest finds this overload by argument-dependent lookup and prints the plugin name for a
// parameter instead of the raw bytes of the struct.
void PrintTo(const HubBuild& build, std::ostream* out) { *out << build.plugin; }

const HubBuild kExtended{"QV_Nexuport_Ext", type_hub::kExtendedHubPins};
const HubBuild kSingle{"QV_Nexuport", type_hub::kSingleHubPins};

std::string EchoName(host::EchoMode mode) {
    switch (mode) {
    case host::EchoMode::Immediate: return "Immediate";
    case host::EchoMode::Queued: return "Queued";
    default: return "None";
    }
}

// Comparing bits is stricter than ==, which treats 0.0f and -0.0f as equal. The memcpy reads the
// representation without breaking the aliasing rules.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Each test runs once for every pair of build and echo mode. The helpers work through m, which
// starts out as the module in h. A test that needs a clean hub for each table row points m at a
// local one, so that Change, SetDirection and the Expect helpers act on that hub.
class TypeHub : public ::testing::TestWithParam<std::tuple<HubBuild, host::EchoMode>> {
protected:
    const HubBuild& b() const { return build; }

    // The module is added but not started, so a test can still preset pin values, wiring and
    // refusals before calling Start.
    void SetUp() override {
        build = std::get<0>(GetParam());
        m = &h.Add(build.plugin);
        m->SetEchoMode(std::get<1>(GetParam()));
    }

    void Start(int direction) {
        m->SetGuiInt(b().Direction(), direction, false);
        m->StartGui();
    }

    // The user (or a wire) changes one pin; the host then delivers what it queued.
    void Change(int pin, double value) {
        // The value travels as a double because a double holds each int32_t exactly: 16777217
        // would already be rounded to 16777216 in a float. Bool pins take the integer path.
        if (b().KindOf(pin) == kFloat) m->SetGuiFloat(pin, static_cast<float>(value));
        else m->SetGuiInt(pin, static_cast<int32_t>(value));
        // With queued echoes the hub's own writes come back only here, so expectations checked
        // after Change see the hub once it has handled them.
        m->PumpGui();
    }

    void SetDirection(int direction) {
        m->SetGuiInt(b().Direction(), direction);
        m->PumpGui();
    }

    // Gives the input first, then the outputs: three pins of a kind in the extended build, two in
    // the single one.
    std::vector<int> PinsOf(Kind kind) const {
        std::vector<int> pins{b().In(kind)};
        for (int k = 0; k < b().pins.outputs; ++k) pins.push_back(b().Out(kind, k));
        return pins;
    }

    // Looks at one pin, where CountGui counts an opcode over the whole module.
    int CountRequests(int32_t opcode, int pin) const {
        int count = 0;
        for (const host::Request& r : m->GuiRequests())
            if (r.opcode == opcode && r.index == pin) ++count;
        return count;
    }

    // Every pin of a kind holds the expected value (floats bit for bit).
    void ExpectAll(float f, int32_t i, int32_t boolean) {
        for (int pin : PinsOf(kFloat)) EXPECT_EQ(Bits(m->GuiFloat(pin)), Bits(f)) << "float pin " << pin << " holds " << m->GuiFloat(pin);
        for (int pin : PinsOf(kInt)) EXPECT_EQ(m->GuiInt(pin), i) << "int pin " << pin;
        for (int pin : PinsOf(kBool)) EXPECT_EQ(m->GuiInt(pin), boolean) << "bool pin " << pin;
    }

    // The outputs and Bool In hold one value; the float and int inputs are the test's own.
    void ExpectAllButInputs(float f) {
        // The comparison is by value here, and the expected integer is f cut toward zero, so f
        // must lie within the int32_t range.
        for (int k = 0; k < b().pins.outputs; ++k) {
            EXPECT_EQ(m->GuiFloat(b().Out(kFloat, k)), f) << k;
            EXPECT_EQ(m->GuiInt(b().Out(kInt, k)), static_cast<int32_t>(f)) << k;
        }
        for (int pin : PinsOf(kBool)) EXPECT_EQ(m->GuiInt(pin), f != 0.0f ? 1 : 0) << pin;
    }

    HubBuild build;
    host::Host h;
    // Not owned. It points into h or into a host local to a loop, and in the second case it must
    // be reset before that host goes out of scope.
    host::ModuleInstance* m = nullptr;
};

TEST_P(TypeHub, ConvertsAChangeOnAnyPinToAllThreeTypes) {
    // The bool follows the truncated integer, not the float: 0.5 gives int 0 and bool 0, while 2.7
    // gives 2 and 1. An integer change keeps its exact value on the int pins even where the float
    // pins must round, as with 16777217.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Kind kind;
        bool input;
        int output;
        double value;
        float f;
        int32_t i;
        int32_t boolean;
    } cases[] = {
        {kFloat, true, 0, 2.7, 2.7f, 2, 1},
        {kFloat, true, 0, -0.9, -0.9f, 0, 0},   // toward zero
        {kFloat, true, 0, 0.5, 0.5f, 0, 0},
        {kFloat, false, 0, 3e9, 3e9f, INT32_MAX, 1},  // saturates
        {kFloat, false, 1, -3e9, -3e9f, INT32_MIN, 1},
        {kFloat, true, 0, nan, nan, 0, 0},
        {kInt, false, 0, 5, 5.0f, 5, 1},
        {kInt, true, 0, -7, -7.0f, -7, 1},
        {kInt, false, 1, 16777217, 16777216.0f, 16777217, 1},
        {kBool, false, 1, 1, 1.0f, 1, 1},
        {kBool, true, 0, 0, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // The single build has no output 1, so those rows are skipped. Input rows carry output 0
        // and run in both builds.
        if (c.output >= b().pins.outputs) continue;
        // A new host for each row keeps the previous row's values and requests out of the result.
        host::Host fresh;
        host::ModuleInstance& hub = fresh.Add(b().plugin);
        hub.SetEchoMode(std::get<1>(GetParam()));
        hub.SetGuiInt(b().Direction(), 3, false);
        hub.SetGuiInt(b().In(kInt), 99, false);  // something every row must overwrite
        hub.SetGuiInt(b().Out(kBool), 0, false);
        hub.StartGui();
        m = &hub;
        const int pin = c.input ? b().In(c.kind) : b().Out(c.kind, c.output);
        SCOPED_TRACE("pin " + std::to_string(pin) + " set to " + std::to_string(c.value));
        Change(pin, c.value);
        // NaN never equals itself and its bits may vary, so the float pins are tested with isnan.
        // The int and bool pins must both read 0.
        if (std::isnan(c.f)) {
            for (int p : PinsOf(kFloat)) EXPECT_TRUE(std::isnan(hub.GuiFloat(p))) << p;
            for (int p : PinsOf(kInt)) EXPECT_EQ(hub.GuiInt(p), 0);
            for (int p : PinsOf(kBool)) EXPECT_EQ(hub.GuiInt(p), 0);
        } else {
            ExpectAll(c.f, c.i, c.boolean);
        }
        // The local host ends with this iteration, and m would dangle if it kept pointing at its
        // module.
        m = nullptr;
    }
}

TEST_P(TypeHub, StartReadsWithoutWritingAndDspSleeps) {
    // The two presets disagree on purpose: 1.5 would convert to 1, not 8. A hub that converted or
    // aligned its pins at start would show up in the values below.
    m->SetGuiFloat(b().In(kFloat), 1.5f, false);
    m->SetGuiInt(b().In(kInt), 8, false);
    m->StartDsp();
    Start(5);  // inputs drive, outputs locked
    EXPECT_EQ(m->CountGui(GUIREQ_SET_PIN_VALUE), 0);
    h.Run(256);
    EXPECT_TRUE(m->Asleep());
    EXPECT_EQ(m->CountDsp(DSPREQ_SLEEP), 1);
    // A locked output is written back with the values read at start, unconverted.
    Change(b().Out(kFloat), 9.0);
    Change(b().Out(kInt), 9);
    EXPECT_EQ(m->GuiFloat(b().Out(kFloat)), 1.5f);
    EXPECT_EQ(m->GuiInt(b().Out(kInt)), 8);
    // One write for each undone change. An echo of such a write must not set off another.
    EXPECT_EQ(m->CountGui(GUIREQ_SET_PIN_VALUE), 2);
}

TEST_P(TypeHub, DirectionDecidesWhichSideDrivesAndWhichIsLocked) {
    struct Case {
        int direction;
        bool input;      // the side of the changed pin
        Kind kind;
        bool undone;     // the pin is written back to the hub's value
    } cases[] = {
        {1, false, kFloat, false}, {5, false, kFloat, true}, {6, true, kInt, true},
        {2, true, kInt, false},    {6, true, kBool, true},   {5, false, kBool, true},
    };
    for (const Case& c : cases) {
        host::Host fresh;
        host::ModuleInstance& hub = fresh.Add(b().plugin);
        hub.SetEchoMode(std::get<1>(GetParam()));
        hub.SetGuiInt(b().Direction(), 3, false);
        hub.StartGui();
        m = &hub;
        // Sets the common value to 2.7, 2 and 1 while both sides still drive, before the direction
        // under test is chosen.
        Change(b().In(kFloat), 2.7);
        // The request count keeps growing, so later checks compare against this starting point.
        const int written = hub.CountGui(GUIREQ_SET_PIN_VALUE);
        SetDirection(c.direction);
        EXPECT_EQ(hub.CountGui(GUIREQ_SET_PIN_VALUE), written) << "changing Direction writes nothing";
        const int pin = c.input ? b().In(c.kind) : b().Out(c.kind);
        SCOPED_TRACE("direction " + std::to_string(c.direction) + ", pin " + std::to_string(pin));
        // 9 and 0 differ from the held 2.7, 2 and 1, so a pin that was put back can be told from
        // one left alone.
        Change(pin, c.kind == kBool ? 0 : 9);
        // A locked side costs exactly one write, to the changed pin itself. On an unlocked side
        // that does not drive, the new value stays and nothing is written.
        EXPECT_EQ(hub.CountGui(GUIREQ_SET_PIN_VALUE), written + (c.undone ? 1 : 0));
        // GuiInt is read for all three kinds, so the float pin is compared through its bit
        // pattern: the bits of 2.7f rather than the number 2.
        const int32_t held = c.kind == kFloat ? static_cast<int32_t>(Bits(2.7f)) : (c.kind == kInt ? 2 : 1);
        const int32_t now = hub.GuiInt(pin);
        if (c.undone) EXPECT_EQ(now, held);
        else EXPECT_NE(now, held);
        // Every other pin kept the common value.
        for (int other : PinsOf(kFloat)) {
            if (other == pin) continue;
            EXPECT_EQ(hub.GuiFloat(other), 2.7f) << other;
        }
        for (int other : PinsOf(kInt)) {
            if (other == pin) continue;
            EXPECT_EQ(hub.GuiInt(other), 2) << other;
        }
        m = nullptr;
    }
}

TEST_P(TypeHub, UnwiredOutputsAreNeverTouchedUntilAWiringNotice) {
    // The last float output is the second one in the extended build and the sole one in the single
    // build.
    const int floatOut = b().Out(kFloat, b().pins.outputs - 1);
    const int intOut = b().Out(kInt);
    m->SetGuiConnected(floatOut, false);
    m->SetGuiConnected(intOut, false);
    // -4 is not a result of either change below, so finding it afterwards proves that the pin was
    // left alone.
    m->SetGuiFloat(floatOut, -4.0f, false);
    m->SetGuiInt(intOut, -4, false);
    Start(3);
    Change(b().In(kFloat), 2.7);
    Change(b().In(kInt), 6);
    for (int pin : {floatOut, intOut}) {
        EXPECT_EQ(CountRequests(GUIREQ_SET_PIN_VALUE, pin), 0) << pin;
        EXPECT_EQ(CountRequests(GUIREQ_GET_PIN_VALUE, pin), 0) << pin;
    }
    EXPECT_EQ(m->GuiFloat(floatOut), -4.0f);
    EXPECT_EQ(m->GuiInt(intOut), -4);
    // Wiring is asked once and kept.
    EXPECT_EQ(m->CountGui(GUIREQ_PIN_CONNECTED), 3 * b().pins.outputs);
    EXPECT_EQ(m->GuiInt(b().Out(kBool)), 1);

    m->SetGuiConnected(floatOut, true);
    // The hub keeps its earlier answers until a notice arrives. It then asks about all outputs
    // again, not just the one named, which doubles the running total.
    m->GuiCommand(GUICMD_LINK_NOTICE_11, floatOut);
    Change(b().In(kInt), 3);
    EXPECT_EQ(m->CountGui(GUIREQ_PIN_CONNECTED), 6 * b().pins.outputs);
    EXPECT_EQ(m->GuiFloat(floatOut), 3.0f);
    EXPECT_EQ(m->GuiInt(intOut), -4);

    m->SetGuiConnected(intOut, true);
    // The other notice number has the same effect, giving a third full round of questions. With
    // both pins wired, the final check can cover the whole hub.
    m->GuiCommand(GUICMD_LINK_NOTICE_12, intOut);
    Change(b().In(kBool), 0);
    EXPECT_EQ(m->CountGui(GUIREQ_PIN_CONNECTED), 9 * b().pins.outputs);
    ExpectAll(0.0f, 0, 0);
}

TEST_P(TypeHub, CheckPassAdoptsAWiredPinThatRefusesTheValue) {
    // A wired int output whose source keeps 7.
    m->SetGuiInt(b().Out(kInt), 7, false);
    m->SetGuiRefusesWrites(b().Out(kInt), true);
    Start(3);
    // The hub first spreads 2.7, then reads the int output back as 7 and takes that as the new
    // common value, so even the float input that was just changed ends at 7.
    Change(b().In(kFloat), 2.7);
    ExpectAll(7.0f, 7, 1);
}

TEST_P(TypeHub, CheckPassLooksOnlyAtTheDrivingSide) {
    m->SetGuiInt(b().Out(kInt), 7, false);
    m->SetGuiRefusesWrites(b().Out(kInt), true);
    // Same refusing output as in the test above, but outputs do not drive in this direction. Its 7
    // is therefore not adopted, and the other pins keep the conversions of 2.7.
    Start(1);  // inputs drive
    Change(b().In(kFloat), 2.7);
    EXPECT_EQ(m->GuiInt(b().In(kInt)), 2);
    EXPECT_EQ(m->GuiFloat(b().Out(kFloat)), 2.7f);
    EXPECT_EQ(m->GuiInt(b().Out(kInt)), 7);
}

TEST_P(TypeHub, TwoPinsThatNeverAgreeEndTheCheckPass) {
    // Two wired inputs whose sources hold values that cannot agree.
    m->SetGuiFloat(b().In(kFloat), 1.0f, false);
    m->SetGuiInt(b().In(kInt), 2, false);
    m->SetGuiRefusesWrites(b().In(kFloat), true);
    m->SetGuiRefusesWrites(b().In(kInt), true);
    Start(3);
    // Adopting 1.0 from the float input makes the int input's 2 wrong, and adopting 2 makes the
    // float input wrong again, so without a limit the passes would never end.
    Change(b().In(kBool), 1);  // returns: the passes are bounded
    const int pins = 3 * (1 + b().pins.outputs);
    // The bound is 72 writes in the extended build with its 9 value pins and 48 in the single
    // build with 6. It is an upper limit, not an exact count.
    EXPECT_LE(m->CountGui(GUIREQ_SET_PIN_VALUE), 8 * pins);
    // The pins that take values agree with each other: the last pass wrote them all.
    const float f = m->GuiFloat(b().Out(kFloat));
    // Either stubborn input may win the last pass, so the test accepts both values but requires
    // the remaining pins to match the winner.
    EXPECT_TRUE(f == 1.0f || f == 2.0f);
    ExpectAllButInputs(f);
    // And the hub still answers the next change normally.
    m->SetGuiRefusesWrites(b().In(kFloat), false);
    m->SetGuiRefusesWrites(b().In(kInt), false);
    Change(b().Out(kInt), 4);
    ExpectAll(4.0f, 4, 1);
}

TEST(TypeHubPins, EveryPinIsAGuiPinInBothBuilds) {
    constexpr const char* kDirections = "In<->Out=3,In->Out=1,Out->In=2,In->Out Lock=5,Out->In Lock=6";
    constexpr int32_t kGui = IO_UI_COMMUNICATION;
    using Row = test_support::PinRow;
    // Row order is pin order: input and outputs of each kind, then Direction at the end.
    const std::vector<Row> extended = {
        {"Float In", DR_INPUT, DT_FLOAT32, nullptr, nullptr, kGui},
        {"Float Out", DR_OUT, DT_FLOAT32, nullptr, nullptr, kGui},
        {"Float Out2", DR_OUT, DT_FLOAT32, nullptr, nullptr, kGui},
        {"Int In", DR_INPUT, DT_INT32, nullptr, nullptr, kGui},
        {"Int Out", DR_OUT, DT_INT32, nullptr, nullptr, kGui},
        {"Int Out2", DR_OUT, DT_INT32, nullptr, nullptr, kGui},
        {"Bool In", DR_INPUT, DT_SWITCH, nullptr, nullptr, kGui},
        {"Bool Out", DR_OUT, DT_SWITCH, nullptr, nullptr, kGui},
        {"Bool Out2", DR_OUT, DT_SWITCH, nullptr, nullptr, kGui},
        {"Direction", DR_SETTING, DT_CHOICE, nullptr, kDirections, kGui},
    };
    // Leaves out the three second outputs, rows 2, 5 and 8, which gives 7 pins instead of 10.
    const std::vector<Row> single = {extended[0], extended[1], extended[3], extended[4],
                                     extended[6], extended[7], extended[9]};
    for (const auto& [build, rows] : {std::make_pair(kExtended, extended), std::make_pair(kSingle, single)}) {
        SCOPED_TRACE(build.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(build.plugin);
        EXPECT_TRUE(test_support::PinsMatch(m, rows));
        EXPECT_EQ(static_cast<int32_t>(m.Pins().size()), build.pins.PinCount());
        // Slot -1 marks a pin without a place on the DSP side.
        for (const host::PinInfo& pin : m.Pins()) EXPECT_EQ(pin.slot, -1) << pin.label;
        EXPECT_EQ(m.Pin(build.Direction()).label, "Direction");
        EXPECT_EQ(m.Pin(build.Out(kBool, build.pins.outputs - 1)).datatype, DT_SWITCH);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BuildsAndEchoes, TypeHub,
    ::testing::Combine(::testing::Values(kExtended, kSingle),
                       ::testing::Values(host::EchoMode::Immediate, host::EchoMode::Queued, host::EchoMode::None)),
    [](const ::testing::TestParamInfo<TypeHub::ParamType>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. The results look like Extended_Queued or Single_None, six in all.
        return std::string(std::get<0>(info.param).pins.outputs == 2 ? "Extended" : "Single") + "_" +
               EchoName(std::get<1>(info.param));
    });

}  // namespace
