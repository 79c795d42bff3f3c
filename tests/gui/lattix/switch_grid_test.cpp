// The 64-switch grid through the host: its preset text, the DSP outputs and
// their sleep, the preset message, the mouse, the display window and the paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draw_target.h"
#include "host.h"
#include "lattix_pins.h"
#include "kernel/test_hooks_provider.h"
#include "pin_rows.h"

#if !defined(_WIN32)
#include "draw/recording/recorder.h"
namespace rec = platform::recording;
#endif

namespace {

// The DSP-side pins come first: their slots are their indices.
using lattix::kBackgroundRedPin;
using lattix::kBoxRedPin;
using lattix::kDataStorePin;
using lattix::kDisplayStartPin;
using lattix::kFirstLevelPin;
using lattix::kFirstSwitchOutputPin;
using lattix::kLevelsDisplayedPin;
using lattix::kPresetPin;

constexpr int32_t kBlock = 64;
constexpr int32_t kColumn = 10;  // pixels per switch on a 640 wide panel showing 64
constexpr char kOff = 1;
constexpr char kOn = 2;

// A stored text with every switch off, then the given ones on.
std::string StoreWith(std::initializer_list<std::pair<int, int>> presetAndSwitchOn) {
    std::string text(512, kOff);
    for (auto [preset, index] : presetAndSwitchOn) text[static_cast<size_t>(preset * 64 + index)] = kOn;
    return text;
}

std::vector<int> AllSwitches() {
    std::vector<int> all(64);
    for (int i = 0; i < 64; ++i) all[static_cast<size_t>(i)] = i;
    return all;
}

class SwitchGrid : public ::testing::Test {
protected:
    SwitchGrid() : host(44100.0f, kBlock), grid(host.Add("QV_GUI_Lattix_x8")) {
        platform::testing::SetTickCount(100000);
    }
    ~SwitchGrid() override { platform::testing::ReleaseTickCount(); }

    void Start(bool restored = false) {
        grid.StartDsp();
        grid.StartGui(restored);
        grid.DrawArea() = SEDrawArea{640, 20};
        host.Run(2 * kBlock);
    }

    // The switches the level pins show on (0-based).
    std::vector<int> LevelsOn() const {
        std::vector<int> on;
        for (int i = 0; i < 64; ++i) {
            const float volts = grid.GuiFloat(kFirstLevelPin + i);
            EXPECT_TRUE(volts == 0.0f || volts == 10.0f) << i;
            if (volts != 0.0f) on.push_back(i);
        }
        return on;
    }

    // The switches the DSP outputs hold on at the end of the last run.
    std::vector<int> OutputsOn() {
        std::vector<int> on;
        for (int i = 0; i < 64; ++i)
            if (grid.Output(kFirstSwitchOutputPin + i).back() == 1.0f) on.push_back(i);
        return on;
    }

    void Paint() {
        host::DrawTarget target(640, 20);
        grid.Draw(target.Dc());
    }

    // Press and release in the middle of a switch's column, at a tick.
    void Click(int index, uint32_t tick, int32_t keyFlags = 0) {
        platform::testing::SetTickCount(tick);
        grid.PointerDown(index * kColumn + kColumn / 2, 10, keyFlags);
        grid.PointerUp(index * kColumn + kColumn / 2, 10, keyFlags);
    }

    // Level pins written since the last clear, in order (the switch numbers, 0-based).
    std::vector<int> LevelWrites() const {
        std::vector<int> written;
        for (const host::Request& r : grid.GuiRequests())
            if (r.opcode == GUIREQ_SET_PIN_VALUE && r.index >= kFirstLevelPin) written.push_back(r.index - kFirstLevelPin);
        return written;
    }

    host::Host host;
    host::ModuleInstance& grid;
};

TEST_F(SwitchGrid, DescribesItselfAndItsPins) {
    const SEModuleDescriptor& d = grid.Descriptor();
    EXPECT_STREQ(d.moduleName, "QV_GUI_Lattix_x8");
    EXPECT_STREQ(d.uniqueId, "GUI_Lattix_64_x8_QV2012");
    EXPECT_EQ(std::string(d.aboutText).rfind("Lattix\nVer:3.01", 0), 0u);
    EXPECT_NE(std::string(d.aboutText).find("\n\nRandomise: Shift+Ctrl+LeftMouse randomises all switches"),
              std::string::npos);
    EXPECT_EQ(d.moduleFlags, 0x240);
    EXPECT_EQ(d.guiFlags, 0x180);
    EXPECT_EQ(d.sdkVersion, 2240);

    ASSERT_EQ(grid.Pins().size(), 140u);
    std::string to64 = "1";
    for (int i = 2; i <= 64; ++i) to64 += "," + std::to_string(i);
    const std::string from1 = "1=" + to64;
    const std::vector<test_support::IndexedPinRow> expected = {
        {0, {"Data_Store", DR_INPUT, DT_STRING, nullptr, nullptr, 0x8500}},
        {1, {"Preset (1-8)", DR_INPUT, DT_CHOICE, nullptr, "1,2,3,4,5,6,7,8", 0}},
        {2, {"Switch 1", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0}},
        {65, {"Switch 64", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0}},
        {66, {"Background Red", DR_INPUT, DT_INT32, nullptr, nullptr, 0x400}},
        {69, {"Background Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, 0x400}},
        {71, {"Box Green", DR_INPUT, DT_INT32, nullptr, nullptr, 0x400}},
        {73, {"Box Alpha (blend)", DR_INPUT, DT_INT32, nullptr, nullptr, 0x400}},
        {74, {"Display Start Level #", DR_INPUT, DT_CHOICE, nullptr, to64.c_str(), 0x400}},
        {75, {"# Levels Displayed", DR_INPUT, DT_CHOICE, nullptr, from1.c_str(), 0x400}},
        {76, {"Level 1", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400}},
        {139, {"Level 64", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400}},
    };
    EXPECT_TRUE(test_support::PinsMatchAt(grid, expected));
    for (const test_support::IndexedPinRow& e : expected)
        EXPECT_EQ(grid.Pin(e.index).slot, e.index <= 65 ? e.index : -1) << e.row.label;
}

TEST_F(SwitchGrid, AFreshModuleStoresAllOffShowsAllLevelsAndSleeps) {
    Start();
    EXPECT_EQ(grid.GuiText(kDataStorePin), std::string(512, kOff));
    EXPECT_EQ(grid.GuiInt(kLevelsDisplayedPin), 64);
    EXPECT_EQ(grid.GuiInt(kDisplayStartPin), 0);
    EXPECT_TRUE(LevelsOn().empty());
    EXPECT_TRUE(OutputsOn().empty());
    for (int i = 0; i < 64; ++i) EXPECT_EQ(grid.Output(kFirstSwitchOutputPin + i).back(), 0.0f);
    EXPECT_TRUE(grid.Asleep());
    EXPECT_EQ(grid.PanelWidth(), 200);
    EXPECT_EQ(grid.PanelHeight(), 20);
    EXPECT_EQ(grid.WindowOption(), 1);
}

// Without the host reporting its own writes back, the start still takes 64 levels.
TEST_F(SwitchGrid, TheLevelCountDefaultDoesNotRelyOnTheEcho) {
    grid.SetEchoMode(host::EchoMode::None);
    Start();
    EXPECT_EQ(grid.GuiInt(kLevelsDisplayedPin), 64);
    grid.PointerDown(635, 10);    // the last column of 64
    EXPECT_EQ(LevelsOn(), std::vector<int>{63});
}

TEST_F(SwitchGrid, AStoredTextRestoresTheCurrentPresetOnBothSides) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 3}, {0, 63}, {2, 5}}), false);
    grid.SetGuiInt(kLevelsDisplayedPin, 64, false);
    Start(true);
    EXPECT_EQ(LevelsOn(), (std::vector<int>{3, 63}));
    EXPECT_EQ(OutputsOn(), (std::vector<int>{3, 63}));
    EXPECT_EQ(grid.GuiText(kDataStorePin), StoreWith({{0, 3}, {0, 63}, {2, 5}}));  // not rewritten
}

// Preset 3 (value 2): the outputs change from the event on, one status for
// each switch that changes, and the GUI follows the DSP's message.
TEST_F(SwitchGrid, APresetChangeMovesTheOutputsAndTheGui) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 1}, {2, 1}, {2, 9}}), false);
    Start(true);
    ASSERT_TRUE(grid.Asleep());
    grid.ClearRecords();
    const uint32_t at = host.Clock() + 10;
    grid.SetInputAt(at, kPresetPin, 2);
    host.Run(3 * kBlock);
    const std::vector<float>& nine = grid.Output(kFirstSwitchOutputPin + 9);
    for (size_t i = 0; i < nine.size(); ++i) ASSERT_EQ(nine[i], i < 10 ? 0.0f : 1.0f) << i;
    EXPECT_EQ(OutputsOn(), (std::vector<int>{1, 9}));
    const auto statuses = grid.Statuses();
    ASSERT_EQ(statuses.size(), 1u);  // switch 1 is on in both presets
    EXPECT_EQ(statuses[0].slot, kFirstSwitchOutputPin + 9);
    EXPECT_EQ(statuses[0].status, PS_ONE_CHANGE);
    EXPECT_EQ(statuses[0].clock, at);
    EXPECT_EQ(grid.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(grid.Asleep());
    EXPECT_EQ(LevelsOn(), (std::vector<int>{1, 9}));
    EXPECT_GE(grid.CountGui(GUIREQ_REDRAW), 1);
    // What the GUI now edits is preset 3.
    Click(20, 200000);
    Paint();
    EXPECT_EQ(grid.GuiText(kDataStorePin), StoreWith({{0, 1}, {2, 1}, {2, 9}, {2, 20}}));
}

// A change that arrives while the previous one is still being written out:
// back to the first preset before the outputs settled puts them back.
TEST_F(SwitchGrid, APresetChangeInsideTheSettlingBlockStillSettles) {
    grid.SetGuiText(kDataStorePin, StoreWith({{1, 4}, {2, 4}, {2, 5}}), false);
    Start(true);
    grid.ClearRecords();
    grid.SetInput(kPresetPin, 1);
    host.Run(20);
    grid.SetInput(kPresetPin, 0);
    host.Run(20);
    grid.SetInput(kPresetPin, 2);
    host.Run(10);
    grid.SetInput(kPresetPin, 0);
    host.Run(3 * kBlock);
    EXPECT_TRUE(grid.Asleep());
    for (int i : {4, 5}) {
        const std::vector<float>& out = grid.Output(kFirstSwitchOutputPin + i);
        for (size_t k = out.size() - kBlock; k < out.size(); ++k) ASSERT_EQ(out[k], 0.0f) << i << " at " << k;
    }
    // Each move was reported, the last one back to off included.
    const auto four = grid.StatusesOf(kFirstSwitchOutputPin + 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four.back().clock, host.Clock() - 3 * kBlock);
}

// The message and the choice may carry numbers past the 8 presets.
TEST_F(SwitchGrid, PresetNumbersOutsideTheEightAreHeldToTheNearestPreset) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 2}, {7, 6}}), false);
    Start(true);
    struct Case {
        int32_t value;
        std::vector<int> on;
    } cases[] = {{9, {6}}, {-1, {2}}, {32767, {6}}, {-32768, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        grid.SetInput(kPresetPin, c.value);
        host.Run(2 * kBlock);
        EXPECT_EQ(OutputsOn(), c.on);
        EXPECT_EQ(LevelsOn(), c.on);
    }
    grid.GuiCommand(GUICMD_DSP_MESSAGE, 0, 1000, nullptr, 0.0f);
    EXPECT_EQ(LevelsOn(), std::vector<int>{6});
}

// Stored texts of the wrong length or with other characters: a short text
// fills what it has, a long one gives its first 512, other characters reach
// the outputs as their value - 1 and show as off.
TEST_F(SwitchGrid, MalformedStoredTexts) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<float> firstOutputs;  // switches 1-4 of preset 1
        std::vector<int> levelsOn;
    } cases[] = {
        {"short", std::string("\x02\x01\x02", 3), {1, 0, 1, 0}, {0, 2}},
        {"long", std::string(700, kOn), {1, 1, 1, 1}, AllSwitches()},
        {"other characters", std::string("\x02" "0\x7f\x80", 4) + std::string(508, kOff), {1, 47, 126, -129}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Host h(44100.0f, kBlock);
        host::ModuleInstance& m = h.Add("QV_GUI_Lattix_x8");
        m.SetGuiText(kDataStorePin, c.text, false);
        m.StartDsp();
        m.StartGui(true);
        h.Run(2 * kBlock);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.Output(kFirstSwitchOutputPin + i).back(), c.firstOutputs[i]) << i;
        std::vector<int> on;
        for (int i = 0; i < 64; ++i)
            if (m.GuiFloat(kFirstLevelPin + i) == 10.0f) on.push_back(i);
        EXPECT_EQ(on, c.levelsOn);
    }
}

// The DSP side reads the host's text where it lies: a text that ends early
// is read up to its terminator and no further (the sanitizer build checks).
TEST_F(SwitchGrid, TheDspSideReadsNoFurtherThanTheTextsTerminator) {
    Start();
    const char stored[] = "\x02\x02\x01\x02";
    std::unique_ptr<char[]> exact(new char[sizeof stored]);
    std::memcpy(exact.get(), stored, sizeof stored);
    grid.Variable<const char*>(kDataStorePin) = exact.get();
    grid.SendEventAt(host.Clock(), EVT_PIN_STATUS, PS_ONE_CHANGE, 0, kDataStorePin);
    host.Run(2 * kBlock);
    EXPECT_EQ(OutputsOn(), (std::vector<int>{0, 1, 3}));
    // An absent text changes nothing.
    grid.Variable<const char*>(kDataStorePin) = nullptr;
    grid.SendEventAt(host.Clock(), EVT_PIN_STATUS, PS_ONE_CHANGE, 0, kDataStorePin);
    host.Run(2 * kBlock);
    EXPECT_EQ(OutputsOn(), (std::vector<int>{0, 1, 3}));
    grid.Variable<const char*>(kDataStorePin) = "";  // an empty one: all off
    grid.SendEventAt(host.Clock(), EVT_PIN_STATUS, PS_ONE_CHANGE, 0, kDataStorePin);
    host.Run(2 * kBlock);
    EXPECT_TRUE(OutputsOn().empty());
}

// An edit shows on the level pin at once, reaches "Data_Store" at the next
// paint and the outputs after that.
TEST_F(SwitchGrid, AnEditReachesTheStoreAtThePaintAndThenTheOutputs) {
    Start();
    Click(7, 200000);
    EXPECT_EQ(LevelsOn(), std::vector<int>{7});
    host.Run(2 * kBlock);
    EXPECT_EQ(grid.GuiText(kDataStorePin), std::string(512, kOff));
    EXPECT_TRUE(OutputsOn().empty());
    Paint();
    EXPECT_EQ(grid.GuiText(kDataStorePin), StoreWith({{0, 7}}));
    host.Run(2 * kBlock);
    EXPECT_EQ(OutputsOn(), std::vector<int>{7});
    // A level pin set from outside edits the switch too.
    grid.SetGuiFloat(kFirstLevelPin + 8, 3.0f);
    grid.SetGuiFloat(kFirstLevelPin + 7, 0.0f);
    Paint();
    EXPECT_EQ(grid.GuiText(kDataStorePin), StoreWith({{0, 8}}));
    // A new text from outside replaces the GUI's copy.
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 30}}));
    EXPECT_EQ(LevelsOn(), std::vector<int>{30});
    grid.SetGuiText(kDataStorePin, "");
    EXPECT_EQ(grid.GuiText(kDataStorePin), std::string(512, kOff));
    EXPECT_TRUE(LevelsOn().empty());
}

// A host that reports the object's own writes back later: the store written
// at a paint comes back after further edits and must not undo them.
TEST_F(SwitchGrid, ALateEchoOfTheStoredTextKeepsLaterEdits) {
    grid.SetEchoMode(host::EchoMode::Queued);
    Start();
    grid.PumpGui();
    Click(4, 200000);
    Paint();
    Click(9, 300000);
    grid.PumpGui();
    EXPECT_EQ(LevelsOn(), (std::vector<int>{4, 9}));
    Paint();
    grid.PumpGui();
    EXPECT_EQ(grid.GuiText(kDataStorePin), StoreWith({{0, 4}, {0, 9}}));
    EXPECT_EQ(LevelsOn(), (std::vector<int>{4, 9}));
}

TEST_F(SwitchGrid, DoubleClicksLookAtTheTimeOnly) {
    Start();
    Click(10, 200000);
    EXPECT_EQ(LevelsOn(), std::vector<int>{10});
    Click(10, 200249);  // a double-click: off
    EXPECT_TRUE(LevelsOn().empty());
    Click(10, 200349);  // 100 ms later: the double-click cleared the time
    EXPECT_EQ(LevelsOn(), std::vector<int>{10});
    Click(3, 300000);
    Click(5, 300100);   // another switch, within 250 ms: off
    EXPECT_EQ(LevelsOn(), (std::vector<int>{3, 10}));
    Click(20, 400000);
    Click(20, 400250);  // 250 ms is no longer a double-click
    EXPECT_EQ(LevelsOn(), (std::vector<int>{3, 10, 20}));
    Click(3, 500000, KEY_CONTROL_FLAG);  // Control: off
    EXPECT_EQ(LevelsOn(), (std::vector<int>{10, 20}));
    EXPECT_FALSE(grid.MouseCaptured());
}

TEST_F(SwitchGrid, ADragSetsEverySwitchItPassesOnce) {
    Start();
    grid.ResetRedrawRequests();
    platform::testing::SetTickCount(200000);
    grid.PointerDown(3 * kColumn + 5, 10);
    EXPECT_TRUE(grid.MouseCaptured());
    grid.ClearRecords();
    grid.PointerMove(7 * kColumn + 5, 10);
    EXPECT_EQ(LevelWrites(), (std::vector<int>{4, 5, 6, 7}));
    grid.ClearRecords();
    grid.PointerMove(5 * kColumn + 5, 10);
    EXPECT_EQ(LevelWrites(), (std::vector<int>{6, 5}));
    EXPECT_EQ(LevelsOn(), (std::vector<int>{3, 4, 5, 6, 7}));
    grid.PointerUp(5 * kColumn + 5, 10);
    EXPECT_FALSE(grid.MouseCaptured());
    grid.PointerMove(30 * kColumn, 10);  // released: nothing
    EXPECT_EQ(LevelsOn(), (std::vector<int>{3, 4, 5, 6, 7}));
    // With Control a drag clears what it passes; past the edges it stops at the last switch.
    platform::testing::SetTickCount(300000);
    grid.PointerDown(640 + 100, 10, KEY_CONTROL_FLAG);
    grid.PointerMove(-400, 10, KEY_CONTROL_FLAG);
    grid.PointerUp(-400, 10);
    EXPECT_TRUE(LevelsOn().empty());
    platform::testing::SetTickCount(400000);
    grid.PointerDown(-20, 10);
    grid.PointerMove(5000, 10);
    EXPECT_EQ(LevelsOn(), AllSwitches());
}

TEST_F(SwitchGrid, ShiftControlRandomisesOnlyTheShownSwitches) {
    grid.SetGuiText(kDataStorePin, std::string(512, kOn), false);
    grid.SetGuiInt(kLevelsDisplayedPin, 16, false);
    Start(true);
    grid.DrawArea() = SEDrawArea{160, 20};
    // Pressed often enough, a random switch comes up off and one stays on.
    bool someOff = false;
    for (int press = 0; press < 8 && !someOff; ++press) {
        grid.PointerDown(50, 10, KEY_SHIFT_FLAG | KEY_CONTROL_FLAG);
        EXPECT_FALSE(grid.MouseCaptured());
        someOff = LevelsOn().size() < 64;
    }
    EXPECT_TRUE(someOff);
    const std::vector<int> on = LevelsOn();
    for (int i = 16; i < 64; ++i) EXPECT_NE(std::find(on.begin(), on.end(), i), on.end()) << i;
    Paint();
    EXPECT_EQ(grid.GuiText(kDataStorePin).substr(16), std::string(512 - 16, kOn));
}

// The window: a start that would reach past switch 64 moves back, and the
// corrected start is written to its pin once, though the host reports
// every write back (the default echo).
TEST_F(SwitchGrid, TheShownWindowStaysWithinTheSwitches) {
    Start();
    grid.SetGuiInt(kLevelsDisplayedPin, 8);
    grid.ClearRecords();
    grid.SetGuiInt(kDisplayStartPin, 59);  // "60"
    EXPECT_EQ(grid.GuiInt(kDisplayStartPin), 56);
    EXPECT_EQ(grid.CountGui(GUIREQ_SET_PIN_VALUE), 1);
    grid.DrawArea() = SEDrawArea{80, 20};
    Click(2, 200000);  // the third column: switch 59
    EXPECT_EQ(LevelsOn(), std::vector<int>{58});
    // Values no list holds are held within the switches.
    grid.SetGuiInt(kLevelsDisplayedPin, 1000);
    EXPECT_EQ(grid.GuiInt(kDisplayStartPin), 0);
    grid.SetGuiInt(kLevelsDisplayedPin, -5);
    grid.SetGuiInt(kDisplayStartPin, -7);
    grid.DrawArea() = SEDrawArea{0, 0};
    Click(0, 300000);
    EXPECT_EQ(LevelsOn(), (std::vector<int>{0, 58}));
}

// However the host reports the correction's write back, it is written once.
TEST_F(SwitchGrid, TheWindowCorrectionIsWrittenOnceWhateverTheEcho) {
    for (host::EchoMode mode : {host::EchoMode::Immediate, host::EchoMode::Queued, host::EchoMode::None}) {
        SCOPED_TRACE(static_cast<int>(mode));
        host::Host h;
        host::ModuleInstance& m = h.Add("QV_GUI_Lattix_x8");
        m.SetEchoMode(mode);
        m.StartGui();
        m.SetGuiInt(kLevelsDisplayedPin, 8);
        m.PumpGui();
        m.ClearRecords();
        m.SetGuiInt(kDisplayStartPin, 59);
        m.PumpGui();
        EXPECT_EQ(m.GuiInt(kDisplayStartPin), 56);
        int writes = 0;
        for (const host::Request& r : m.GuiRequests()) writes += r.opcode == GUIREQ_SET_PIN_VALUE;
        EXPECT_EQ(writes, 1);
    }
}

// A pair read at start that reaches past switch 64 is shown as its correction would set it.
TEST_F(SwitchGrid, AStartUpWindowPastTheLastSwitchIsHeldInside) {
    grid.SetGuiInt(kDisplayStartPin, 60, false);
    grid.SetGuiInt(kLevelsDisplayedPin, 8, false);
    Start(true);
    EXPECT_EQ(grid.GuiInt(kDisplayStartPin), 60);  // corrected only when a pin changes
    grid.DrawArea() = SEDrawArea{80, 20};
    Click(7, 200000);
    EXPECT_EQ(LevelsOn(), std::vector<int>{63});
}

TEST_F(SwitchGrid, RedrawRequestsAreCoalescedUntilThePaint) {
    Start();
    Paint();
    grid.ResetRedrawRequests();
    grid.SetGuiInt(kBoxRedPin, 10);
    grid.SetGuiInt(kBackgroundRedPin, 20);
    grid.SetGuiFloat(kFirstLevelPin, 10.0f);
    EXPECT_EQ(grid.RedrawRequests(), 1);
    Paint();
    grid.SetGuiInt(kBoxRedPin, 11);
    EXPECT_EQ(grid.RedrawRequests(), 2);
    // A press and the preset message ask at once, whatever is pending.
    Click(5, 200000);
    EXPECT_EQ(grid.RedrawRequests(), 3);
    grid.GuiCommand(GUICMD_DSP_MESSAGE, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(grid.RedrawRequests(), 4);
}

#if defined(_WIN32)

// Real GDI+: the background and a box, a few pixels.
TEST_F(SwitchGrid, PaintsTheBackgroundAndTheBoxesOfSwitchesOn) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 1}}), false);
    for (int i = 0; i < 4; ++i) {
        const int32_t background[] = {0, 0, 255, 255}, box[] = {255, 255, 0, 255};
        grid.SetGuiInt(kBackgroundRedPin + i, background[i], false);
        grid.SetGuiInt(kBoxRedPin + i, box[i], false);
    }
    grid.SetGuiInt(kLevelsDisplayedPin, 8, false);
    Start(true);
    host::DrawTarget target(80, 20, 0x000000);
    grid.DrawArea() = SEDrawArea{80, 20};
    grid.Draw(target.Dc());
    EXPECT_EQ(target.Pixel(5, 10), 0x0000FFu);
    EXPECT_EQ(target.Pixel(15, 10), 0xFFFF00u);
    EXPECT_EQ(target.Pixel(15, 19), 0xFFFF00u);
    EXPECT_EQ(target.Pixel(25, 10), 0x0000FFu);
    grid.SetGuiInt(kBackgroundRedPin + 2, -1);  // off: the panel is left as it was
    host::DrawTarget untouched(80, 20, 0x123456);
    grid.Draw(untouched.Dc());
    EXPECT_EQ(untouched.Pixel(5, 10), 0x123456u);
    EXPECT_EQ(untouched.Pixel(15, 10), 0xFFFF00u);
}

#else

class SwitchGridPaint : public SwitchGrid {
protected:
    SwitchGridPaint() { rec::ClearCalls(); }
    ~SwitchGridPaint() override { rec::ClearCalls(); }

    std::vector<std::vector<int64_t>> Fills() const {
        std::vector<std::vector<int64_t>> fills;
        for (const rec::Call& call : rec::CallsNamed("GdipFillRectangleI")) fills.push_back(call.ints);
        return fills;
    }

    void SetColour(int32_t first, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        grid.SetGuiInt(first, red);
        grid.SetGuiInt(first + 1, green);
        grid.SetGuiInt(first + 2, blue);
        grid.SetGuiInt(first + 3, alpha);
    }
};

TEST_F(SwitchGridPaint, BoxesCoverTheColumnsOfSwitchesOn) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 10}, {0, 11}, {0, 13}, {0, 63}}), false);
    Start(true);
    SetColour(kBackgroundRedPin, 1, 2, 3, 0x180);
    SetColour(kBoxRedPin, 0x110, 0x20, 0x30, 200);
    grid.SetGuiInt(kLevelsDisplayedPin, 3);
    grid.SetGuiInt(kDisplayStartPin, 10);  // switches 11-13 over 100 pixels
    grid.DrawArea() = SEDrawArea{100, 20};
    const int32_t live = rec::LiveObjects();
    rec::ClearCalls();
    Paint();
    EXPECT_EQ(rec::LiveObjects(), live);
    const auto modes = [](const char* name) { return rec::CallsNamed(name).at(0).ints.back(); };
    EXPECT_EQ(modes("GdipSetSmoothingMode"), 4);
    EXPECT_EQ(modes("GdipSetPixelOffsetMode"), 2);
    EXPECT_EQ(modes("GdipSetInterpolationMode"), 7);
    const auto colours = rec::CallsNamed("GdipCreateSolidFill");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].ints.at(0), 0x80010203);
    EXPECT_EQ(colours[1].ints.at(0), 0xC8102030);
    // x1 = i * 33.333 and x2 = (i + 1) * 33.333, truncated.
    EXPECT_EQ(Fills(), (std::vector<std::vector<int64_t>>{{0, 0, 101, 21}, {0, 0, 33, 20}, {33, 0, 33, 20}}));
}

TEST_F(SwitchGridPaint, ColoursSwitchedOffAreNotPainted) {
    grid.SetGuiText(kDataStorePin, StoreWith({{0, 0}}), false);
    Start(true);
    SetColour(kBackgroundRedPin, 10, 10, 10, 255);
    SetColour(kBoxRedPin, 200, -1, 0, 255);
    rec::ClearCalls();
    Paint();
    EXPECT_EQ(Fills(), (std::vector<std::vector<int64_t>>{{0, 0, 641, 21}}));
    grid.SetGuiInt(kBoxRedPin + 1, 0);
    grid.SetGuiInt(kBackgroundRedPin, -1);
    rec::ClearCalls();
    Paint();
    EXPECT_EQ(Fills(), (std::vector<std::vector<int64_t>>{{0, 0, 10, 20}}));
}

TEST_F(SwitchGridPaint, BeforeItsPinsAreReadEveryColourIsOpaqueBlack) {
    grid.CreateGui();
    grid.DrawArea() = SEDrawArea{640, 20};
    rec::ClearCalls();
    Paint();
    const auto colours = rec::CallsNamed("GdipCreateSolidFill");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].ints.at(0), 0xFF000000);
    EXPECT_EQ(colours[1].ints.at(0), 0xFF000000);
}

TEST_F(SwitchGridPaint, TheGuiObjectHoldsOneGdiplusSession) {
    const int32_t before = rec::GdiplusSessions();
    Start();
    EXPECT_EQ(rec::GdiplusSessions(), before + 1);
    grid.ShutdownGui();
    EXPECT_EQ(rec::GdiplusSessions(), before);
}

#endif

}  // namespace
