// The morph bank's GUI object through the host: start-up, loading and
// storing the "ES" texts, selection, copy, the DSP object's messages, mouse
// editing and pin values outside their lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_target.h"
#include "morph_test_support.h"
#include "host.h"

namespace {

using namespace morph_test;

// Fixture with one 32-preset module that is added but not started. Each test chooses whether pins
// are filled before StartGui, as a loaded project would, or changed afterwards as live edits.
class MorphGui : public ::testing::Test {
protected:
    // The module reference is taken from host.Add, so host must stay declared above module.
    // Members are initialised in order of declaration, whatever this list says.
    MorphGui() : module(host.Add(kX32)) {}

    // Draws into a throwaway bitmap of the module's own size. The mouse and redraw tests use it
    // for its side effects, since a drag works from the range last shown and a paint answers the
    // pending redraw request.
    void Paint() {
        host::DrawTarget target(module.DrawArea().width, module.DrawArea().height);
        module.Draw(target.Dc());
    }

    // Level pins are in volts, ten times the stored level: a stored 0.25 shows as 2.5.
    float Shown(int32_t level) const { return module.GuiFloat(kPins.firstLevel + level); }
    // The preset number serves directly as the pin number because the preset texts are the
    // module's first pins.
    Levels Stored(int32_t preset) const { return LevelsOf(module.GuiText(preset)); }

    host::Host host;
    host::ModuleInstance& module;
};

TEST_F(MorphGui, AFreshModuleStoresEmptyPresetsAndItsDefaults) {
    module.StartGui(false);
    // Sixteen levels in 80 characters make five characters a level, and a level of 0 is written as
    // five \x01 characters.
    for (int32_t preset = 0; preset < 32; ++preset) EXPECT_EQ(module.GuiText(preset), std::string(80, '\x01'));
    EXPECT_EQ(module.GuiInt(kPins.levelsDisplayed), 16);
    EXPECT_EQ(module.GuiInt(kPins.copyFrom), -1);
    EXPECT_EQ(module.GuiInt(kPins.shadingX), 100);
    EXPECT_EQ(module.GuiInt(kPins.shadingY), 100);
    EXPECT_EQ(module.PanelWidth(), 200);
    EXPECT_EQ(module.PanelHeight(), 100);
    EXPECT_EQ(module.WindowOption(), 1);
}

TEST_F(MorphGui, ARestoredEditPresetIsShownInVolts) {
    // The texts and the selection are on their pins before StartGui, so start-up itself has to
    // read them and fill the level pins.
    module.SetGuiText(3, PresetText(OneLevel(0, 1.0f)), false);
    module.SetGuiText(4, PresetText(OneLevel(5, -0.25f)), false);
    module.SetGuiInt(kPins.editPreset, 3, false);
    module.StartGui(true);
    EXPECT_EQ(Shown(0), 10.0f);
    for (int32_t level = 1; level < 16; ++level) EXPECT_EQ(Shown(level), 0.0f);
    EXPECT_EQ(module.GuiText(3), PresetText(OneLevel(0, 1.0f)));  // a loaded text is not rewritten
    // This time the change arrives while the GUI object runs. Level 0 must fall from 10 V to 0,
    // which shows that the whole preset is replaced and not only its non-zero level.
    module.SetGuiInt(kPins.editPreset, 4);
    EXPECT_EQ(Shown(5), -2.5f);
    EXPECT_EQ(Shown(0), 0.0f);
}

TEST_F(MorphGui, AStoredSelectionBeyondTheBankShowsTheFirstPreset) {
    module.SetGuiText(0, PresetText(OneLevel(2, 0.5f)), false);
    // Valid selections are 0 to 31. With 77 the GUI object falls back to preset 0, and the edit
    // below must land in that same preset: 1 V is stored as 0.1.
    module.SetGuiInt(kPins.editPreset, 77, false);
    module.StartGui(true);
    EXPECT_EQ(Shown(2), 5.0f);
    module.SetGuiFloat(kPins.firstLevel + 2, 1.0f);
    EXPECT_NEAR(Stored(0)[2], 0.1f, 1e-7f);
}

TEST_F(MorphGui, AnEditedLevelPinIsStoredInItsPresetsText) {
    module.StartGui(false);
    module.SetGuiInt(kPins.editPreset, 2);
    // Preset 2 is selected, so the edit belongs in text 2 alone. Text 0, shown before the
    // selection, must stay at 0.
    module.SetGuiFloat(kPins.firstLevel + 2, 2.5f);
    EXPECT_EQ(Stored(2)[2], 0.25f);
    EXPECT_EQ(Stored(0)[2], 0.0f);
    module.SetGuiFloat(kPins.firstLevel + 4, INFINITY);  // no number: stored as 0
    EXPECT_EQ(Stored(2)[4], 0.0f);
}

TEST_F(MorphGui, ANewTextOfThePresetShownReplacesItsLevels) {
    module.StartGui(false);
    module.SetGuiText(0, PresetText(OneLevel(7, 0.3f)));
    EXPECT_NEAR(Shown(7), 3.0f, 1e-6f);
    // Four characters are fewer than the five of one level. The tolerance on level 0 allows for a
    // tiny remainder from the bits that are there, while level 7 lies wholly past the end and must
    // be exactly 0 instead of keeping its 3 V.
    module.SetGuiText(0, std::string("\x01\x01\x01\x7d", 4));  // cut short: missing bits are 0
    EXPECT_NEAR(Shown(0), 0.0f, 1e-20f);
    EXPECT_EQ(Shown(7), 0.0f);
    module.SetGuiText(0, "");  // empty: all 0, written back in full
    EXPECT_EQ(module.GuiText(0), std::string(80, '\x01'));
}

TEST_F(MorphGui, CopiesAnotherPresetIntoTheEditPreset) {
    module.SetGuiText(5, PresetText({0.1f, 0.2f, 0.3f}), false);
    module.StartGui(false);
    // The copy pin acts as a command: preset 5 goes into the preset being edited, here 0, the
    // level pins follow, and the pin returns to its OFF value of -1.
    module.SetGuiInt(kPins.copyFrom, 5);
    EXPECT_EQ(module.GuiText(0), module.GuiText(5));
    EXPECT_EQ(module.GuiInt(kPins.copyFrom), -1);
    EXPECT_NEAR(Shown(2), 3.0f, 1e-6f);
    // None of these names a preset: -1 is the resting value and 32 the first number past the bank.
    // They must leave text and levels alone, as must the selection of 40 below.
    for (int32_t outside : {-1, 32, 1000}) module.SetGuiInt(kPins.copyFrom, outside);
    module.SetGuiInt(kPins.editPreset, 40);
    EXPECT_EQ(module.GuiText(0), module.GuiText(5));
    EXPECT_NEAR(Shown(2), 3.0f, 1e-6f);
}

TEST_F(MorphGui, TheShownWindowIsHeldWithinSixteenLevels) {
    module.StartGui(false);
    module.SetGuiInt(kPins.levelsDisplayed, 8);
    // The start counts from 0, and start plus count may not pass 16. Eight levels from 11 would
    // end at 19, so the start is pulled back to 16 - 8 = 8.
    module.SetGuiInt(kPins.displayStart, 11);
    EXPECT_EQ(module.GuiInt(kPins.displayStart), 8);
    module.SetGuiInt(kPins.displayStart, 8);  // fits: left as it is
    EXPECT_EQ(module.GuiInt(kPins.displayStart), 8);
    // Widening the window can push it past the end as well: 8 + 12 is 20, so the start moves to 4.
    module.SetGuiInt(kPins.levelsDisplayed, 12);
    EXPECT_EQ(module.GuiInt(kPins.displayStart), 4);
}

TEST_F(MorphGui, FollowsTheDspObjectsPresetAndHighlightMessages) {
    module.SetGuiText(7, PresetText(OneLevel(1, 0.6f)), false);
    // Both objects run here, because the selection travels from the User Preset input through the
    // DSP object's message to the GUI object. The message follows this input because "Preset
    // Changes GUI_Preset?" defaults to ON.
    module.StartDsp();
    module.StartGui(false);
    host.Run(64);
    // The input is changed only after a first block has run, and the second block gives the DSP
    // object the chance to notice it and send its message.
    module.SetInput(kPins.userPreset, 7);
    host.Run(64);
    EXPECT_EQ(module.GuiInt(kPins.editPreset), 7);
    EXPECT_NEAR(Shown(1), 6.0f, 1e-6f);
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 32);  // beyond the bank: not a preset
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, -5);
    EXPECT_EQ(module.GuiInt(kPins.editPreset), 7);
}

// Showing a preset whose levels come back from their volts pins a hair off
// (1.0 reads back as 1.0000000149) writes no text when the text would be the
// one the pin holds: otherwise the DSP object would take the write for an
// edit and restart its morph. In each build a real edit still writes.
TEST(MorphGuiBuilds, ShowingAPresetRewritesNoTextAndAnEditStillWrites) {
    struct Build {
        const char* name;
        int32_t preset;      // the preset shown
        int32_t userPreset;  // -1: no "User Preset" pin
        int32_t morphMode;
        int32_t firstOutput;
        int32_t editPreset;  // -1: no selection pin
        int32_t firstLevel;
    };
    // The numbers follow from the pin order. In the 8-preset build, 8 texts, time and mode put
    // "User Preset" at 10; two more pins put the outputs at 13 to 28, the selection at 29 and the
    // levels at 31. The single build lacks the four preset choosing pins, so its levels start at
    // 20.
    const Build builds[] = {
        {kX32, 7, kPins.userPreset, kPins.morphMode, kPins.firstOutput, kPins.editPreset, kPins.firstLevel},
        {kX8, 5, 10, 9, 13, 29, 31},
        {kSingle, 0, -1, 2, 4, -1, 20},
    };
    constexpr int32_t kBlock = 64;
    // The test leaves the morph time at its default of 250 ms, so this length holds only while
    // that default does.
    constexpr int32_t kRamp = 11025;  // 250 ms at 44100 Hz
    // Each build under every way a host may report the GUI object's own
    // writes: at once, after the call, queued until later, never; reporting
    // only changes or every write.
    struct Case {
        // Refers to an element of builds, so the loop filling cases must itself go by reference; a
        // loop copy would be gone before the case is used.
        const Build& b;
        host::EchoMode mode;
        bool everyWrite;
    };
    // Three builds, four echo modes and two reporting choices make 24 cases, each with a host of
    // its own.
    std::vector<Case> cases;
    for (const Build& b : builds)
        for (host::EchoMode mode :
             {host::EchoMode::Immediate, host::EchoMode::Late, host::EchoMode::Queued, host::EchoMode::None})
            for (bool everyWrite : {false, true}) cases.push_back({b, mode, everyWrite});
    for (const Case& c : cases) {
        const Build& b = c.b;
        SCOPED_TRACE(testing::Message() << b.name << ", echo mode " << static_cast<int>(c.mode)
                                        << (c.everyWrite ? ", every write reported" : ""));
        host::Host host(44100.0f, kBlock);
        host::ModuleInstance& module = host.Add(b.name);
        module.SetEchoMode(c.mode);
        module.SetEchoUnchanged(c.everyWrite);
        const std::string stored = PresetText({1.0f, 0.1f});
        module.SetGuiText(b.preset, stored, false);
        module.StartGui(false);
        module.StartDsp();
        module.SetInput(b.morphMode, 2);  // Smooth
        // One block lets start-up finish before the records are cleared, so that the counts below
        // hold only what showing the preset causes.
        host.Run(kBlock);
        module.ClearRecords();
        auto textWrites = [&] { return module.CountGui(GUIREQ_SET_PIN_TEXT); };

        if (b.userPreset >= 0) {
            // The DSP object's preset message selects the preset.
            module.SetInput(b.userPreset, b.preset);
            host.Run(kBlock);
            EXPECT_EQ(module.GuiInt(b.editPreset), b.preset);
            host.Run(kRamp + kBlock);
            EXPECT_EQ(textWrites(), 0);
            const std::vector<float>& level1 = module.Output(b.firstOutput);
            const std::vector<float>& level2 = module.Output(b.firstOutput + 1);
            // Stops the test before the indexing below could run past the recorded samples.
            ASSERT_GE(level1.size(), static_cast<size_t>(kRamp + kBlock));
            // The ramp climbs from 0 to 1.0, so sample 5512 of 11025 lies within a thousandth of
            // one half.
            EXPECT_NEAR(level1[kRamp / 2], 0.5f, 1e-3f);
            // The ramp ends after its own length.
            EXPECT_EQ(level1[kRamp], 1.0f);
            EXPECT_EQ(level2[kRamp], 0.1f);
            // Selected from the panel, away and back.
            module.SetGuiInt(b.editPreset, 0);
            // Coming back fills the level pins a second time, now from the panel side, and still
            // must not count as an edit of the text.
            module.SetGuiInt(b.editPreset, b.preset);
        } else {
            // This build has no selection pin to change, so the message for its preset 0 is sent
            // by hand.
            module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0);
        }
        EXPECT_EQ(textWrites(), 0);
        EXPECT_EQ(module.GuiText(b.preset), stored);
        EXPECT_EQ(module.GuiFloat(b.firstLevel), 10.0f);

        // A real edit of the third level: 5 V is stored as 0.5 in exactly one text write. The
        // first two levels must keep their stored values, although their pins may read back a hair
        // off.
        module.SetGuiFloat(b.firstLevel + 2, 5.0f);
        EXPECT_EQ(textWrites(), 1);
        EXPECT_EQ(module.GuiText(b.preset), PresetText({1.0f, 0.1f, 0.5f}));
    }
}

TEST_F(MorphGui, DraggingALevelWithControlMovesItByHundredThousandths) {
    module.StartGui(false);
    Paint();
    module.PointerDown(30, 50);  // 16 columns of 12.5 pixels: level 3
    // Three pixels up at 0.00001 a pixel is 0.00003 in the text and ten times that, 0.0003 V, on
    // the pin.
    module.PointerMove(30, 47, KEY_CONTROL_FLAG);
    EXPECT_NEAR(Shown(2), 0.0003f, 1e-7f);
    EXPECT_NEAR(Stored(0)[2], 0.00003f, 1e-9f);
    module.PointerUp(30, 47);
    EXPECT_FALSE(module.MouseCaptured());
}

TEST_F(MorphGui, DraggingStepsByTheShownRangeAndTheResolution) {
    struct Case {
        int32_t resolution;
        int32_t keys;
        float perPixel;
    };
    // High resolution and the Shift key give the same step. In the normal case a pixel is a
    // hundredth of the shown range, since the panel is 100 pixels high.
    const Case cases[] = {{0, 0, 0.01f}, {1, 0, 0.0005f}, {0, KEY_SHIFT_FLAG, 0.0005f}, {2, 0, 0.00001f}};
    for (const Case& c : cases) {
        host::Host h;
        host::ModuleInstance& m = h.Add(kX32);
        m.StartGui(false);
        m.SetGuiInt(kPins.editResolution, c.resolution);
        host::DrawTarget target(200, 100);
        m.Draw(target.Dc());  // the range shown: 0 to 1 over 100 pixels
        m.PointerDown(190, 50);
        m.PointerMove(190, 40, c.keys);
        // Ten pixels times 10 V times the step: 1 V at 0.01 a pixel. The x of 190 falls in column
        // 15, as 190 / 12.5 is 15.2.
        EXPECT_NEAR(m.GuiFloat(kPins.firstLevel + 15), 10 * 10 * c.perPixel, 1e-5f) << c.resolution << "," << c.keys;
        // Five pixels above the press now, so the value must be that of a five pixel drag, with
        // nothing left over from the higher point.
        m.PointerMove(190, 45, c.keys);  // down again
        EXPECT_NEAR(m.GuiFloat(kPins.firstLevel + 15), 5 * 10 * c.perPixel, 1e-5f);
    }
}

TEST_F(MorphGui, PressesOutsideTheColumnsHoldToTheShownLevels) {
    module.StartGui(false);
    module.SetGuiInt(kPins.levelsDisplayed, 4);
    // Four columns from level index 2 show indices 2 to 5. A press far to the right is held to 5
    // and one far to the left to 2, while the neighbours 1 and 6 stay untouched.
    module.SetGuiInt(kPins.displayStart, 2);
    Paint();
    module.PointerDown(5000, 50);
    module.PointerMove(5000, 40);
    EXPECT_GT(Shown(5), 0.0f);  // the last shown level, not one beyond
    module.PointerUp(0, 0);
    module.PointerDown(-300, 50);
    module.PointerMove(-300, 40);
    EXPECT_GT(Shown(2), 0.0f);
    module.PointerUp(0, 0);
    for (int32_t level : {0, 1, 6, 15}) EXPECT_EQ(Shown(level), 0.0f) << level;
}

TEST_F(MorphGui, RedrawRequestsAreCoalescedAndOwnWritesIgnored) {
    module.StartGui(false);
    const int32_t afterStart = module.RedrawRequests();
    EXPECT_LE(afterStart, 1);
    // The paint settles any request left from start-up; without it the next change might ask for
    // nothing and the count would be off.
    Paint();
    module.ResetRedrawRequests();
    module.SetGuiInt(kPins.barsRed, 10);
    module.SetGuiInt(kPins.barsRed + 1, 20);
    module.SetGuiFloat(kPins.firstLevel, 1.0f);
    // Three changes without a paint between them share one request. After the next paint a further
    // change asks again, which makes two.
    EXPECT_EQ(module.RedrawRequests(), 1);
    Paint();
    module.SetGuiInt(kPins.fxMode, 1);
    EXPECT_EQ(module.RedrawRequests(), 2);
}

TEST_F(MorphGui, QueuedEchoesOfItsOwnWritesChangeNothing) {
    module.SetEchoMode(host::EchoMode::Queued);
    module.SetGuiText(1, PresetText(OneLevel(0, 0.5f)), false);
    module.SetGuiInt(kPins.editPreset, 1, false);
    module.StartGui(true);
    // Only now do the reports of the start-up's own level writes arrive. Taken for edits, they
    // could write the shown levels back into a text.
    module.PumpGui();
    EXPECT_EQ(Shown(0), 5.0f);
    EXPECT_EQ(Stored(1)[0], 0.5f);
    for (int32_t preset = 2; preset < 32; ++preset) EXPECT_EQ(module.GuiText(preset), std::string(80, '\x01'));
}

TEST(MorphGuiSingle, StartsOnItsOnePresetAndKeepsIt) {
    host::Host host;
    host::ModuleInstance& module = host.Add(kSingle);
    module.SetGuiText(0, PresetText(OneLevel(4, 0.2f)), false);
    module.StartGui(true);
    // Plain pin numbers are used because this build's layout differs from the 32-preset one the
    // fixture tests use.
    EXPECT_NEAR(module.GuiFloat(20 + 4), 2.0f, 1e-6f);  // levels from pin 20
    EXPECT_EQ(module.GuiInt(39), 16);                     // "# Levels Displayed"
    module.GuiCommand(GUICMD_DSP_MESSAGE, 0, 3);         // no other preset to show
    // After the message for preset 3 the edit must still reach text 0, with 1 V stored as 0.1.
    module.SetGuiFloat(20 + 4, 1.0f);
    EXPECT_NEAR(LevelsOf(module.GuiText(0))[4], 0.1f, 1e-7f);
}

}  // namespace

namespace {

TEST(MorphGuiEight, SelectsAndCopiesOnlyItsEightPresets) {
    host::Host host;
    host::ModuleInstance& module = host.Add(morph_test::kX8);
    module.SetGuiText(7, morph_test::PresetText(morph_test::OneLevel(0, 0.4f)), false);
    module.StartGui(false);
    // Eight texts, five control pins and sixteen outputs come first, hence 29.
    const int32_t edit = 29, copy = 30, firstLevel = 31;
    module.SetGuiInt(edit, 7);
    EXPECT_NEAR(module.GuiFloat(firstLevel), 4.0f, 1e-6f);
    // Presets count from 0, so 8 is the first number outside this bank; preset 7 stays on show.
    module.SetGuiInt(edit, 8);  // beyond the bank
    EXPECT_NEAR(module.GuiFloat(firstLevel), 4.0f, 1e-6f);
    module.SetGuiInt(edit, 0);
    // The same limit holds for copying: with the empty preset 0 selected, a copy from 8 leaves its
    // levels at 0, whereas a copy from 7 goes through.
    module.SetGuiInt(copy, 8);
    EXPECT_EQ(module.GuiFloat(firstLevel), 0.0f);
    module.SetGuiInt(copy, 7);
    EXPECT_EQ(module.GuiText(0), module.GuiText(7));
}

}  // namespace
