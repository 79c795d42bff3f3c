// The sleep countdown: the run that ends it, what later runs see under each
// rule at 0, and a host that never stops calling.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "se_sleep_countdown.h"

namespace {

using AtZero = SESleepCountdown::AtZero;

TEST(SleepCountdown, RunOutOnTheRunThatReachesZeroThenByRule) {
    struct Case {
        // The three lists run in parallel, one entry per run. With 100 and runs of 64, 36 and 10,
        // the count goes to 36 and then 0; after that Stops stays at 0 and CountsOn goes to -10.
        AtZero rule;
        int32_t restart;
        std::vector<int32_t> runs;
        std::vector<bool> runOut;
        std::vector<int32_t> remaining;
    } cases[] = {
        {AtZero::Stops, 100, {64, 36, 10}, {false, true, true}, {36, 0, 0}},
        {AtZero::Stops, 100, {64, 64, 64}, {false, true, true}, {36, 0, 0}},
        {AtZero::CountsOn, 100, {64, 36, 10}, {false, true, true}, {36, 0, -10}},
        {AtZero::CountsOn, 100, {64, 64}, {false, true}, {36, -28}},
        {AtZero::Stops, 0, {1}, {true}, {0}},
        {AtZero::Stops, 10, {0, 10}, {false, true}, {10, 0}},
        {AtZero::Stops, 10, {-5}, {false}, {10}},  // a negative count counts nothing
    };
    for (const Case& c : cases) {
        SESleepCountdown countdown(c.rule);
        countdown.SetRestartValue(c.restart);
        countdown.Restart();
        for (size_t i = 0; i < c.runs.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "restart " << c.restart << " run " << i);
            EXPECT_EQ(countdown.Tick(c.runs[i]), c.runOut[i]);
            EXPECT_EQ(countdown.Remaining(), c.remaining[i]);
            // Reaching exactly 0 is no overrun, so under Stops it is never true.
            EXPECT_EQ(countdown.Overrun(), c.remaining[i] < 0);
        }
    }
}

TEST(SleepCountdown, FreshHasRunOutAndRestartLoadsTheRestartValue) {
    SESleepCountdown countdown;
    EXPECT_TRUE(countdown.RunOut());
    // With nothing loaded, the first run already reports the end, as there is no restart to wait
    // for.
    EXPECT_TRUE(countdown.Tick(1));
    countdown.SetRestartValue(5);
    EXPECT_EQ(countdown.RestartValue(), 5);
    EXPECT_TRUE(countdown.RunOut());  // setting the restart value alone starts nothing
    countdown.Restart();
    EXPECT_FALSE(countdown.RunOut());
    EXPECT_EQ(countdown.Remaining(), 5);
}

TEST(SleepCountdown, AHostThatKeepsCallingNeverWrapsIt) {
    SESleepCountdown counting(AtZero::CountsOn);
    counting.SetRestartValue(1);
    counting.Restart();
    // The first run gives 1 - 2147483647 = -2147483646. The second would pass the lowest int32, so
    // the count is held at that limit and the third leaves it there.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(counting.Tick(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(counting.Remaining(), std::numeric_limits<int32_t>::min());
    SESleepCountdown stopping;
    stopping.SetRestartValue(std::numeric_limits<int32_t>::max());
    stopping.Restart();
    EXPECT_FALSE(stopping.Tick(1));
    // The remaining 2147483646 is less than the run, and the count ends at 0 instead of -1.
    EXPECT_TRUE(stopping.Tick(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(stopping.Remaining(), 0);
}

}  // namespace
