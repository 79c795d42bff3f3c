// The morph bank's DSP object through the host: preset selection, the three
// ways of moving the outputs, sleeping, the messages to the GUI object and
// damaged preset texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "morph_test_support.h"
#include "host.h"

namespace {

using namespace morph_test;

// Several expected numbers below are worked out from 64 samples, such as the block ramp's 64 / 200
// = 0.32 and the 6400 Hz rate that makes a ramp exactly one block long. They have to change along
// with it.
constexpr int32_t kBlock = 64;

// One 32-preset module in its own host, new for each test. A test calls Start(), notes the clock,
// sets inputs, runs the host and then reads back outputs, pin statuses and messages. TEST_F builds
// it with the default rate, so a test that needs another one calls SetSampleRate() before Start().
class MorphDsp : public ::testing::Test {
protected:
    explicit MorphDsp(float sampleRate = 44100.0f) : host(sampleRate, kBlock), module(host.Add(kX32)) {}

    // Preset 1 (index 1): level 1 at 1.0 and level 3 at -0.5; preset 0 and
    // the others' levels all 0.
    void Start() {
        // Both texts are stored before the DSP object starts, so its first run already has them
        // and selecting preset 1 later needs no further text.
        module.SetGuiText(0, PresetText({}), false);
        module.SetGuiText(1, PresetText({1.0f, 0.0f, -0.5f}), false);
        module.StartDsp();
        host.Run(kBlock);
        // Drops what the start itself produced. The recorded outputs begin anew as well: index 0
        // of Output() in the tests is the first sample after Start(), the one at which their first
        // input change lands.
        module.ClearRecords();
    }

    // Returns the raw message values in the order they were sent; MessagesToGui() leaves the
    // decoding of preset and highlight messages to the test.
    std::vector<int32_t> MessagesToGui() const {
        std::vector<int32_t> values;
        for (const host::Request& r : module.DspRequests()) {
            if (r.opcode == DSPREQ_SEND_TO_GUI) values.push_back(r.value);
        }
        return values;
    }

    // Levels count from 0 here, while pin names and comments count from 1: "level 3" is
    // StatusesOfLevel(2).
    std::vector<host::StatusReport> StatusesOfLevel(int32_t level) const {
        return module.StatusesOf(kPins.firstOutput + level);
    }

    // Has to be declared before the module, because members are initialised in declaration order
    // and the module reference comes from host.Add().
    host::Host host;
    host::ModuleInstance& module;
};

TEST_F(MorphDsp, AJumpWritesTheChangedOutputsForABlockAndSleeps) {
    Start();
    // Read before Run(), which moves the clock on; it is the clock of the preset change and so the
    // one the status must carry.
    const uint32_t at = host.Clock();
    module.SetInput(kPins.userPreset, 1);
    host.Run(3 * kBlock);
    const std::vector<float>& level1 = module.Output(kPins.firstOutput);
    const std::vector<float>& level3 = module.Output(kPins.firstOutput + 2);
    for (int32_t s = 0; s < kBlock; ++s) {
        ASSERT_EQ(level1[static_cast<size_t>(s)], 1.0f) << s;
        ASSERT_EQ(level3[static_cast<size_t>(s)], -0.5f) << s;
    }
    ASSERT_EQ(StatusesOfLevel(0).size(), 1u);
    EXPECT_EQ(StatusesOfLevel(0)[0].status, PS_ONE_CHANGE);
    EXPECT_EQ(StatusesOfLevel(0)[0].clock, at);
    EXPECT_TRUE(StatusesOfLevel(1).empty());  // an unchanged level is left alone
    EXPECT_TRUE(module.Asleep());
    // The single message is the new preset's number, sent once for the change and not once per
    // block.
    EXPECT_EQ(MessagesToGui(), std::vector<int32_t>{1});
}

TEST_F(MorphDsp, ASmoothRampRunsItsLengthThenHoldsTheTargetExactly) {
    Start();
    // The mode goes in before the preset, so it is already in force when the preset change starts
    // the movement.
    module.SetInput(kPins.morphMode, 2);
    const uint32_t at = host.Clock();
    module.SetInput(kPins.userPreset, 1);
    const int32_t n = 11025;  // 250 ms at 44100 Hz
    host.Run(static_cast<uint32_t>(n + 3 * kBlock));
    const std::vector<float>& level1 = module.Output(kPins.firstOutput);
    // Sample s holds (s + 1) / n, so the first sample has already moved by 1 / 11025, about
    // 0.00009. The ramp adds up rounded steps and is compared with a tolerance; from sample n on
    // the target itself must be there, hence the exact comparison below.
    for (int32_t s : {0, 1, 100, 5000, n - 2}) {
        EXPECT_NEAR(level1[static_cast<size_t>(s)], (s + 1) / static_cast<float>(n), 1e-5f) << s;
    }
    for (int32_t s = n; s < n + 2 * kBlock; ++s) ASSERT_EQ(level1[static_cast<size_t>(s)], 1.0f) << s;
    const std::vector<float>& level3 = module.Output(kPins.firstOutput + 2);
    // Index 5512 is step 5513 of 11025, so level 3 stands at -0.5 * 5513 / 11025 = -0.25002,
    // within the tolerance of half way.
    EXPECT_NEAR(level3[static_cast<size_t>(n / 2)], -0.25f, 1e-4f);
    const auto statuses = StatusesOfLevel(0);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].status, PS_STREAMING);
    EXPECT_EQ(statuses[0].clock, at);
    EXPECT_EQ(statuses[1].status, PS_ONE_CHANGE);
    EXPECT_EQ(statuses[1].clock, at + static_cast<uint32_t>(n));  // the sample after the ramp's last
    EXPECT_TRUE(module.Asleep());
}

TEST_F(MorphDsp, ANewPresetDuringARampStartsFromTheValuesReached) {
    Start();
    module.SetInput(kPins.morphMode, 2);
    module.SetInput(kPins.userPreset, 1);
    host.Run(1000);
    module.SetInput(kPins.userPreset, 0);  // back to all 0
    host.Run(20000);
    const std::vector<float>& level1 = module.Output(kPins.firstOutput);
    // Index 999 is the last sample of the first ramp, at about 0.0907. The second ramp begins
    // there and takes the full 11025 samples again, so its step is the remaining distance divided
    // by 11025, not the old step reversed.
    const float reached = level1[999];
    EXPECT_NEAR(reached, 1000.0f / 11025.0f, 1e-5f);
    EXPECT_NEAR(level1[1000], reached - reached / 11025.0f, 1e-6f);
    // 20000 samples outlast the second ramp, so the last one shows the settled target.
    EXPECT_EQ(level1.back(), 0.0f);
}

TEST_F(MorphDsp, AJumpRightAfterAJumpStartsAnyRampFromTheOutputs) {
    Start();
    module.SetInput(kPins.userPreset, 1);  // jumps to 1.0
    // Indices 0 to 9 belong to the jump, which is still filling its block when the next preset
    // arrives. Index 10 is the ramp's first step down, 1 - 1 / 11025 = 0.99991; a start from the
    // value before the jump would give about 0.
    host.Run(10);                     // not yet asleep
    module.SetInput(kPins.morphMode, 2);
    module.SetInput(kPins.userPreset, 0);  // ramps from 1.0 down
    host.Run(100);
    const std::vector<float>& level1 = module.Output(kPins.firstOutput);
    EXPECT_EQ(level1[9], 1.0f);
    EXPECT_NEAR(level1[10], 1.0f - 1.0f / 11025.0f, 1e-6f);
}

TEST_F(MorphDsp, AJumpOverriddenWithinItsBlockLeavesWholeBuffersOfTheLastTargets) {
    // The GUI object writing the preset's text again (the same text, or
    // another) a few samples into a jump: once asleep, every sample of the
    // held buffers carries the last preset's values.
    struct Case {
        const char* what;
        Levels second;
    };
    const Case cases[] = {
        {"the same text again", {1.0f, 0.0f, -0.5f}},
        {"back to the old values", {}},
        {"a third set", {0.5f, 0.0f, -0.5f}},
    };
    for (const Case& c : cases) {
        host::Host h(44100.0f, kBlock);
        host::ModuleInstance& m = h.Add(kX32);
        m.SetGuiText(0, PresetText({}), false);
        m.SetGuiText(1, PresetText({1.0f, 0.0f, -0.5f}), false);
        m.StartDsp();
        // The jump lands on sample 84 and the new text 10 samples later, so neither falls on a
        // block boundary and the first jump is cut short before it has written a whole block.
        h.Run(kBlock + 20);  // the jump starts inside a block
        m.SetInput(kPins.userPreset, 1);
        h.Run(10);
        m.SetGuiText(1, PresetText(c.second));
        h.Run(4 * kBlock);
        EXPECT_TRUE(m.Asleep()) << c.what;
        // Indices 0 and 2 are the levels that preset 1 sets to something other than 0, so a
        // leftover of either set of values would show there.
        for (int32_t level : {0, 2}) {
            const std::vector<float>& out = m.Output(kPins.firstOutput + level);
            // A whole block is compared because a stale stretch could lie anywhere in the held
            // buffer. A plain failure with a break reports the first wrong sample of a level and
            // still lets the other levels and cases run, which an ASSERT would not.
            for (size_t s = out.size() - kBlock; s < out.size(); ++s) {
                if (out[s] == c.second[static_cast<size_t>(level)]) continue;
                ADD_FAILURE() << c.what << ", level " << level << ", sample " << s << ": " << out[s];
                break;
            }
        }
    }
}

TEST_F(MorphDsp, ABlockRampHoldsOneValuePerBlock) {
    // Set before Start(), so that the object starts at this rate.
    host.SetSampleRate(20000.0f);  // 1.0 on "Morph Time(ms)" (10 ms) is 200 samples
    Start();
    module.SetInput(kPins.morphTime, 1.0);
    module.SetInput(kPins.morphMode, 1);
    module.SetInput(kPins.userPreset, 1);
    host.Run(6 * kBlock);
    const std::vector<float>& level1 = module.Output(kPins.firstOutput);
    // Each block holds the value the ramp reaches at the block's end: 64 / 200 = 0.32, 128 / 200 =
    // 0.64, 192 / 200 = 0.96. The fourth would be 256 / 200 = 1.28 and must stop at the target,
    // 1.0.
    const float expected[] = {0.32f, 0.64f, 0.96f, 1.0f};
    for (int32_t block = 0; block < 4; ++block) {
        for (int32_t s = 0; s < kBlock; ++s) {
            ASSERT_NEAR(level1[static_cast<size_t>(block * kBlock + s)], expected[block], 1e-6f) << block;
        }
    }
    EXPECT_EQ(level1[3 * kBlock], 1.0f);
    EXPECT_TRUE(module.Asleep());
}

TEST_F(MorphDsp, ARampEndingWithABlockStillSettlesOnTheTarget) {
    host.SetSampleRate(6400.0f);  // 1.0 on "Morph Time(ms)" is 64 samples: exactly one block
    Start();
    module.SetInput(kPins.morphTime, 1.0);
    module.SetInput(kPins.morphMode, 2);
    const uint32_t at = host.Clock();
    module.SetInput(kPins.userPreset, 1);
    host.Run(4 * kBlock);
    const std::vector<float>& level3 = module.Output(kPins.firstOutput + 2);
    // The ramp's last sample is also the block's last, so settling falls to the next block. That
    // block must still be written with the exact target and reported, at 64 samples after the
    // change, before the object may sleep.
    for (int32_t s = kBlock; s < 2 * kBlock; ++s) ASSERT_EQ(level3[static_cast<size_t>(s)], -0.5f) << s;
    const auto statuses = StatusesOfLevel(2);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].status, PS_ONE_CHANGE);
    EXPECT_EQ(statuses[1].clock, at + kBlock);
    EXPECT_TRUE(module.Asleep());
}

TEST_F(MorphDsp, TheRampLengthComesFromTheSampleRateAtFullPrecision) {
    // 8012 Hz: the rate times 0.01 is 80.12, which a single-precision 0.01
    // makes 80.119995, and 250 ms 2002 samples instead of 2003.
    host.SetSampleRate(8012.0f);
    Start();
    module.SetInput(kPins.morphMode, 2);
    const uint32_t at = host.Clock();
    module.SetInput(kPins.userPreset, 1);
    host.Run(2003 + 3 * kBlock);
    const auto statuses = StatusesOfLevel(0);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].clock, at + 2003u);
    // The tolerance tells the two lengths apart: 1 / 2003 and 1 / 2002 differ by about 2.5e-7.
    EXPECT_NEAR(module.Output(kPins.firstOutput)[0], 1.0f / 2003.0f, 1e-9f);
}

TEST(MorphDspTimes, ShortOrBadMorphTimesJump) {
    // Zero, negative, below one sample (0.001 of 10 ms is 0.44 samples at 44100 Hz) and not a
    // number: each must jump although the mode asks for a ramp.
    for (double time : {0.0, -3.0, 0.001, static_cast<double>(NAN)}) {
        host::Host host(44100.0f, kBlock);
        host::ModuleInstance& module = host.Add(kX32);
        module.SetGuiText(1, PresetText({1.0f}), false);
        module.StartDsp();
        host.Run(kBlock);
        module.ClearRecords();
        module.SetInput(kPins.morphMode, 2);
        module.SetInput(kPins.morphTime, time);
        module.SetInput(kPins.userPreset, 1);
        host.Run(kBlock);
        EXPECT_EQ(module.Output(kPins.firstOutput)[0], 1.0f) << time;
        const auto statuses = module.StatusesOf(kPins.firstOutput);
        ASSERT_EQ(statuses.size(), 1u) << time;
        EXPECT_EQ(statuses[0].status, PS_ONE_CHANGE) << time;
    }
}

TEST_F(MorphDsp, AChangeAtClockZeroAlwaysJumps) {
    module.SetGuiText(1, PresetText({1.0f}), false);
    // Start() would run a block and move the clock past 0, so this test starts the object itself
    // and places both changes at clock 0.
    module.StartDsp();
    module.SetInputAt(0, kPins.morphMode, 2);
    module.SetInputAt(0, kPins.userPreset, 1);
    host.Run(2 * kBlock);
    EXPECT_EQ(module.Output(kPins.firstOutput)[0], 1.0f);
    for (const host::StatusReport& s : StatusesOfLevel(0)) EXPECT_EQ(s.status, PS_ONE_CHANGE);
}

TEST_F(MorphDsp, AStoredFirstPresetReachesTheOutputsAtStart) {
    // At the start clock preset 0's text and "User Preset" both arrive: two
    // jumps before any block, which must still write the levels.
    module.SetGuiText(0, PresetText({0.25f, 0.0f, -0.75f}), false);
    module.StartDsp();
    host.Run(2 * kBlock);
    EXPECT_EQ(module.Output(kPins.firstOutput)[0], 0.25f);
    EXPECT_EQ(module.Output(kPins.firstOutput + 2)[0], -0.75f);
    // The last sample of the first block is checked too, as two jumps at one clock must still
    // leave the block written to its end.
    EXPECT_EQ(module.Output(kPins.firstOutput + 2)[kBlock - 1], -0.75f);
    EXPECT_TRUE(module.Asleep());
}

TEST_F(MorphDsp, TheCurrentPresetsTextMovesTheOutputsAndOthersAreIgnored) {
    Start();
    // The text is taken in without touching the outputs, so no status may follow; preset 0 is the
    // current one after Start().
    module.SetGuiText(5, PresetText({0.7f}));  // not the current preset
    host.Run(kBlock);
    EXPECT_TRUE(StatusesOfLevel(0).empty());
    module.SetGuiText(0, PresetText({0.0f, 0.4f}));
    host.Run(kBlock);
    EXPECT_EQ(module.Output(kPins.firstOutput + 1).back(), 0.4f);
    module.SetGuiText(0, "");  // an empty text: the targets stay
    host.Run(kBlock);
    EXPECT_EQ(module.Output(kPins.firstOutput + 1).back(), 0.4f);
}

TEST_F(MorphDsp, DamagedTextsAndSelectionsOutsideTheBank) {
    Start();
    module.SetGuiText(0, std::string("\x01\x01\x01\x7d\x04", 5));  // one level only
    host.Run(kBlock);
    EXPECT_EQ(module.Output(kPins.firstOutput).back(), 1.0f);
    // Unlike an empty text, which leaves the targets alone, levels that are not numbers are read
    // as 0, so level 1 drops from the 1.0 set above.
    module.SetGuiText(0, std::string(80, '\xff'));  // bits of no number
    host.Run(kBlock);
    for (int32_t level = 0; level < 16; ++level) EXPECT_EQ(module.Output(kPins.firstOutput + level).back(), 0.0f);
    module.ClearRecords();
    // 32 is one past the last index. A number outside the bank leaves the current preset in place,
    // so neither an output status nor a message follows.
    for (int32_t preset : {32, -1, 1000}) module.SetInput(kPins.userPreset, preset);
    host.Run(kBlock);
    EXPECT_TRUE(module.Statuses().empty());
    EXPECT_TRUE(MessagesToGui().empty());
}

TEST_F(MorphDsp, MessagesToTheGui) {
    Start();
    module.SetInput(kPins.highlightLevel, -1);
    module.SetInput(kPins.highlightLevel, 2);
    module.SetInput(kPins.userPreset, 7);
    module.SetInput(kPins.presetChangesGui, 0);
    module.SetInput(kPins.userPreset, 3);  // no message now
    host.Run(kBlock);
    // A highlight message has the level in its upper 16 bits and 0xFFFF in the lower: level 2
    // gives 0x0002FFFF and -1 gives 0xFFFFFFFF, again -1. A preset message is the bare number,
    // here 7, whose lower half cannot be 0xFFFF within the bank.
    EXPECT_EQ(MessagesToGui(), (std::vector<int32_t>{-1, 0x0002FFFF, 7}));
}

TEST(MorphDspSingle, FollowsItsOnePresetAndNeverSendsAPresetNumber) {
    host::Host host(44100.0f, kBlock);
    host::ModuleInstance& module = host.Add(kSingle);
    module.StartDsp();
    host.Run(kBlock);
    module.SetInput(3, 4);  // "Highlight Level #"
    module.SetGuiText(0, PresetText({0, 0, 0, 0.5f}));
    // Two changes are made, but the new text moves the output without sending a message. The
    // records are not cleared after the start, so its highlight message is in the list as well.
    host.Run(2 * kBlock);
    EXPECT_EQ(module.Output(4 + 3).back(), 0.5f);  // outputs from pin 4
    std::vector<int32_t> messages;
    for (const host::Request& r : module.DspRequests()) {
        if (r.opcode == DSPREQ_SEND_TO_GUI) messages.push_back(r.value);
    }
    EXPECT_EQ(messages, (std::vector<int32_t>{-1, 0x0004FFFF}));  // the start's OFF, then level 5
}

TEST(MorphDspEight, FollowsOnlyItsEightPresets) {
    host::Host host(44100.0f, kBlock);
    host::ModuleInstance& module = host.Add(kX8);
    module.SetGuiText(7, PresetText({0.9f}), false);
    module.StartDsp();
    host.Run(kBlock);
    const int32_t userPreset = 10, firstOutput = 13;
    // 8 is one past the last index, 7; the output staying at 0 shows that the selection was
    // ignored.
    module.SetInput(userPreset, 8);  // beyond the bank
    host.Run(kBlock);
    EXPECT_EQ(module.Output(firstOutput).back(), 0.0f);
    module.SetInput(userPreset, 7);
    host.Run(kBlock);
    EXPECT_EQ(module.Output(firstOutput).back(), 0.9f);
}

TEST(MorphBuilds, DescribeTheirPinsAndNames) {
    struct Build {
        const char* name;
        const char* id;
        size_t pins;
        int32_t userPreset;  // -1: none
        const char* presetList;
        int32_t firstLevelName;
        int32_t shadingY;
    };
    // The 8-preset build has 24 presets fewer than the 32-preset one, and its pin count and
    // positions are each 24 lower: 115 and 91, 34 and 10, 88 and 64. "Shading Y%" is the last pin
    // in each build, so its index is the pin count less one.
    const Build builds[] = {
        {kX32, "GUI_Ext_Strata_16_Morph_x32_QV2008", 115, 34,
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32", 88, 114},
        {kX8, "GUI_Ext_Strata_16_Morph_x8_QV2008", 91, 10, "1,2,3,4,5,6,7,8", 64, 90},
        {kSingle, "GUI_Ext_Strata_16_Morph_QV2008", 80, -1, nullptr, 53, 79},
    };
    host::Host host;
    for (const Build& b : builds) {
        host::ModuleInstance& m = host.Add(b.name);
        EXPECT_STREQ(m.Descriptor().moduleName, b.name);
        EXPECT_STREQ(m.Descriptor().uniqueId, b.id);
        EXPECT_EQ(m.Descriptor().moduleFlags, 0x200);
        EXPECT_EQ(m.Descriptor().guiFlags, 0x180);
        // rfind() from position 0 can match at the very beginning alone, so this tests a prefix;
        // the rest of the text is not compared.
        EXPECT_EQ(std::string(m.Descriptor().aboutText).rfind("Strata Settings with Morph & User Presets\nVer:2.91\n\n", 0), 0u);
        // Stops the test on a wrong count, before the lookups below use indices that rely on it.
        ASSERT_EQ(m.Pins().size(), b.pins) << b.name;
        if (b.userPreset >= 0) {
            EXPECT_EQ(m.Pin(b.userPreset).label, "User Preset");
            EXPECT_EQ(m.Pin(b.userPreset).extraText, b.presetList);
            EXPECT_EQ(m.Pin(b.userPreset + 19).label, "User Preset (Edit/Display)");
            EXPECT_EQ(m.Pin(b.userPreset + 20).extraText, std::string("OFF=-1,") + b.presetList);
        }
        EXPECT_EQ(m.Pin(0).flags, 0x8500);
        EXPECT_EQ(m.Pin(b.firstLevelName).label, "1 Level Name");
        EXPECT_EQ(m.Pin(b.firstLevelName + 15).label, "16 Level Name");
        EXPECT_EQ(m.Pin(b.firstLevelName).direction, DR_SETTING);
        EXPECT_EQ(m.Pin(b.shadingY).label, "Shading Y%");
        EXPECT_EQ(m.Pin(b.firstLevelName - 18).label, "Level 16");  // the last GUI level pin
    }
}

}  // namespace
