// The GUI controls' random generator: seeding from the tick, the step, the
// result's range and the once-per-process rule.
#include <gtest/gtest.h>

#include "gui_random.h"
#include "kernel/test_hooks_provider.h"

namespace {

using gui_common::GuiRandom;

constexpr gui_common::GuiRandomWords kSwitchGridWords = gui_common::kSwitchGridRandomWords;

TEST(GuiRandom, SeedsFromTheTickAndSteps) {
    GuiRandom random(kSwitchGridWords);
    random.SeedFromTick(0x1234);
    EXPECT_EQ(random.WordA(), 0x99445935u);
    EXPECT_EQ(random.WordB(), 0xBE01BE01u);
    const float first = random.Next();
    EXPECT_EQ(random.WordA(), 0xC08A4069u);
    EXPECT_NEAR(first, 0.25211f, 0.00001f);
}

TEST(GuiRandom, TickZeroKeepsTheStartingWords) {
    GuiRandom random(kSwitchGridWords);
    random.SeedFromTick(0);
    EXPECT_EQ(random.WordA(), 0x65324701u);
    EXPECT_NEAR(random.Next(), 0.82056f, 0.00001f);
    EXPECT_EQ(random.WordA(), 0x521033CDu);
}

TEST(GuiRandom, SeedsOnlyOnceAndFromTheTickCount) {
    GuiRandom random(kSwitchGridWords);
    platform::testing::SetTickCount(0x1234);
    random.Seed();
    platform::testing::SetTickCount(0x9999);
    random.Seed();  // a second GUI object's start
    random.SeedFromTick(0x5555);
    platform::testing::ReleaseTickCount();
    EXPECT_TRUE(random.Seeded());
    EXPECT_EQ(random.WordA(), 0x99445935u);
}

TEST(GuiRandom, AZeroWordAfterSeedingIsReplaced) {
    // A tick that cancels wordA exactly: spread = 2^32 - wordA.
    const uint32_t wordA = 0x10000000u;
    GuiRandom random({wordA, 5u, 0xA9EB8FCDu});
    // tick ^ (swapped << 16) == 0xF0000000 needs low 16 bits 0 and high 0xF000.
    random.SeedFromTick(0xF0000000u);
    EXPECT_EQ(random.WordA(), 0xA9EB8FCDu);
    EXPECT_EQ(random.WordB(), 5u + 0xF0000000u);
}

TEST(GuiRandom, ResultsStayWithinZeroAndOne) {
    struct Case {
        uint32_t wordA;  // wordA after the step, with wordB 0 before it
        float expected;
    };
    // With wordB 0 the step gives wordB = wordA, wordA = 2 * wordA.
    const Case cases[] = {
        {0x40000000u, 0.0f},           // 0x80000000: the most negative word
        {0x3FFFFFC0u, 1.0f},           // 0x7FFFFF80 = 2147483520: rounds up to 1
        {0x3FFFFF00u, 0.99999988f},    // just below
        {0x7FFFFFE0u, 0.5f},           // -64: rounds to one half
    };
    for (const Case& c : cases) {
        GuiRandom random({c.wordA, 0u, 1u});
        EXPECT_FLOAT_EQ(random.Next(), c.expected) << std::hex << c.wordA;
    }
}

}  // namespace
