// The preset text: the stored bytes, the round trip, and damaged texts,
// which must decode without reading past their end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "morph_panel.h"
#include "morph_preset_text.h"
#include "morph_test_support.h"

namespace {

using strata::kLevels;

// Takes character codes as ints: a stored character is a group of seven bits plus one, so 125
// stands for the group 124 (0x7C).
std::string Bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

TEST(MorphPresetText, StoresEachLevelInFiveCharacters) {
    float levels[kLevels] = {1.0f, -1.0f, 0.1f};
    const strata::PresetText text = strata::EncodePresetText(levels);
    // Built from the bare pointer, so the string ends at the first NUL; 16 levels of 5 characters
    // give the 80 expected below.
    const std::string stored(text.chars);
    ASSERT_EQ(stored.size(), 80u);  // never a NUL inside
    // 1.0f is 0x3F800000: the three low groups are 0, the fourth is 0x7C and the top four bits are
    // 3, each stored plus one. -1.0f differs in the sign bit alone, which turns the 3 into 11 and
    // the 4 into 12.
    EXPECT_EQ(stored.substr(0, 5), Bytes({1, 1, 1, 125, 4}));
    EXPECT_EQ(stored.substr(5, 5), Bytes({1, 1, 1, 125, 12}));
    EXPECT_EQ(stored.substr(10, 5), Bytes({78, 26, 52, 111, 4}));
    EXPECT_EQ(stored.substr(15), std::string(65, '\x01'));
    EXPECT_EQ(stored, morph_test::PresetText({1.0f, -1.0f, 0.1f}));
}

TEST(MorphPresetText, RoundTripsEveryBitPatternOfAFiniteLevel) {
    float levels[kLevels] = {0.0f, -0.0f, 1e-38f, -3.4e38f, 123.456f, std::numeric_limits<float>::denorm_min(),
                             -0.25f, 7.0f, 0.5f, 2.0f, -2.0f, 1e6f, -1e-6f, 0.333333f, 9.99999f, -5.0f};
    float decoded[kLevels] = {};
    ASSERT_TRUE(strata::DecodePresetText(strata::EncodePresetText(levels).chars, decoded));
    for (int i = 0; i < kLevels; ++i) {
        // The sign is compared by itself because -0.0f == 0.0f holds, so the value comparison
        // would miss a lost sign bit.
        EXPECT_EQ(std::signbit(decoded[i]), std::signbit(levels[i])) << i;
        EXPECT_EQ(decoded[i], levels[i]) << i;
    }
}

TEST(MorphPresetText, AnEmptyOrMissingTextLeavesTheLevels) {
    float levels[kLevels];
    // 3.0f is neither zero nor a decoded value, so a call that cleared the levels before it
    // returned false would show.
    for (float& level : levels) level = 3.0f;
    EXPECT_FALSE(strata::DecodePresetText(nullptr, levels));
    EXPECT_FALSE(strata::DecodePresetText("", levels));
    EXPECT_EQ(levels[0], 3.0f);
    EXPECT_EQ(levels[15], 3.0f);
}

// Each damaged text lives in a heap block of exactly its own size, so a
// read past its end is caught.
TEST(MorphPresetText, DamagedTextsDecodeWithinTheirBounds) {
    struct Case {
        const char* what;
        std::string text;
        float level0;
        float level1;
        float level15;
    };
    // Only the first, second and last levels are non-zero, the three that each case compares.
    const std::string full = morph_test::PresetText({1.0f, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.0f});
    const Case cases[] = {
        {"one level", full.substr(0, 5), 1.0f, 0.0f, 0.0f},
        {"a cut level", full.substr(0, 8), 1.0f, 0.0f, 0.0f},  // level 2's low bits only: 0 bits missing
        {"one character", Bytes({2}), 1.4e-45f, 0.0f, 0.0f},
        {"longer than 80", full + "\x7f\x7f\x7f", 1.0f, 2.0f, -1.0f},
        {"not finite", Bytes({1, 1, 1, 1 + 0x7C, 1 + 7}) + Bytes({1, 1, 1, 1 + 0x7C, 1 + 15}), 0.0f, 0.0f, 0.0f},
        {"high bytes", std::string(80, '\xff'), 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<char[]> exact(new char[c.text.size() + 1]);
        // Copies the terminator too, which makes it the last byte of the block.
        std::memcpy(exact.get(), c.text.c_str(), c.text.size() + 1);
        float levels[kLevels];
        // Levels that the text doesn't reach must come back as 0, so they start from another
        // value. A damaged text still returns true, unlike an empty one.
        for (float& level : levels) level = 9.0f;
        ASSERT_TRUE(strata::DecodePresetText(exact.get(), levels)) << c.what;
        EXPECT_EQ(levels[0], c.level0) << c.what;
        EXPECT_EQ(levels[1], c.level1) << c.what;
        EXPECT_EQ(levels[15], c.level15) << c.what;
        for (float level : levels) EXPECT_TRUE(std::isfinite(level)) << c.what;
    }
}

TEST(MorphTextLine, NamesThePresetAndTheLevel) {
    // Preset and level count from 0 and are shown from 1, and the value is shown times ten: 0.25
    // gives 2.5000. A preset of -1 leaves the prefix out, and a name replaces "Level n:".
    EXPECT_EQ(strata::MorphTextLine(0, 2, "", 0.25f), "Preset  1: Level 3: 2.5000");
    EXPECT_EQ(strata::MorphTextLine(11, 0, "Cutoff", -0.1f), "Preset 12: Cutoff -1.0000");
    EXPECT_EQ(strata::MorphTextLine(-1, 15, "", 1.0f), "Level 16: 10.0000");
    EXPECT_EQ(strata::MorphTextLine(-1, 0, "Q", 0.0f), "Q 0.0000");
    const std::string longName(200, 'n');
    EXPECT_EQ(strata::MorphTextLine(0, 0, longName, 0.0f), "Preset  1: " + std::string(31, 'n') + " 0.0000");
    // Ten times 3e38 lies beyond the largest float, so the check is on the length of the line and
    // not on its digits.
    EXPECT_LE(strata::MorphTextLine(0, 0, "x", 3e38f).size(), 127u);
}

TEST(MorphShownLevels, StayWithinLevelsOneToSixteen) {
    struct Case {
        int32_t start, count, first, shown;
    };
    // The count is held to 0..16 first, then the start to 0..16 - count. So {11, 8} moves back to
    // 8 to keep its eight levels, and {2, 500} becomes the whole bank.
    const Case cases[] = {{0, 16, 0, 16}, {4, 8, 4, 8},    {11, 8, 8, 8},  {-5, 3, 0, 3},
                          {99, 1, 15, 1}, {0, 0, 0, 0},    {3, -2, 3, 0},  {2, 500, 0, 16}};
    for (const Case& c : cases) {
        const strata::LevelWindow window = strata::ShownLevels(c.start, c.count);
        EXPECT_EQ(window.first, c.first) << c.start << "," << c.count;
        EXPECT_EQ(window.count, c.shown) << c.start << "," << c.count;
    }
}

// The highlight message's level comes back signed from the high half, OFF
// (-1, all ones) included; a preset number is never taken for one.
TEST(MorphMessages, HighlightLevelsComeBackSigned) {
    // 0x7FFF and -0x8000 are the ends of the signed 16-bit range that the high half can carry.
    const int32_t levels[] = {-1, 0, 2, 15, 0x7FFF, -0x8000};
    for (int32_t level : levels) {
        const int32_t message = strata::HighlightMessage(level);
        EXPECT_TRUE(strata::IsHighlightMessage(message)) << level;
        EXPECT_EQ(strata::HighlightLevelOf(message), level);
    }
    EXPECT_EQ(strata::HighlightMessage(-1), -1);
    EXPECT_EQ(strata::HighlightMessage(2), 0x0002FFFF);
    for (int32_t preset : {0, 7, 31}) EXPECT_FALSE(strata::IsHighlightMessage(preset)) << preset;
}

}  // namespace
