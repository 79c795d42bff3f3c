// The EnvelopeInfo record as a display reads it: its layout through the GUI
// pin, the counter in the pin value's low bits, and when it is sent.
#include "envelope_fixture.h"
#include "envelope_info.h"

namespace contoura_test {
namespace {

class InfoRecord : public testing::TestWithParam<Build> {};

// What a reader does: clear the two low bits of the pin value.
const EnvelopeInfo* ReadRecord(const Envelope& e) {
    const uint32_t value = static_cast<uint32_t>(e.m.GuiInt(e.pins.Info()));
    return reinterpret_cast<const EnvelopeInfo*>(static_cast<uintptr_t>(value & ~3u));
}

uint32_t Word(const EnvelopeInfo* record, int32_t word) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(record) + 4 * word, sizeof value);
    return value;
}

TEST_P(InfoRecord, PublishesTheLiveSettingsInItsEightWords) {
    Envelope e(GetParam());
    const int32_t n = e.pins.stages;
    e.m.StartGui();
    EXPECT_EQ(e.m.GuiInt(e.pins.Info()), 0);
    e.Set(contoura::kPinStartLevel, 0.25);
    for (int32_t k = 1; k <= n; ++k) {
        e.Set(e.pins.Level(k), k / 100.0);
        e.Set(e.pins.Time(k), k / 1000.0);
        e.Choice(e.pins.Shape(k), k % 14);
    }
    e.Choice(contoura::kPinSustain, 3);
    e.Choice(contoura::kPinRepeat, 1);
    e.host.Run(64);

    const EnvelopeInfo* record = ReadRecord(e);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Word(record, 0), static_cast<uint32_t>(n));
    float startLevel;
    const uint32_t startBits = Word(record, 1);
    std::memcpy(&startLevel, &startBits, sizeof startLevel);
    EXPECT_FLOAT_EQ(startLevel, 0.25f);
    const float* levels = reinterpret_cast<const float*>(static_cast<uintptr_t>(Word(record, 2)));
    const float* times = reinterpret_cast<const float*>(static_cast<uintptr_t>(Word(record, 3)));
    const int16_t* shapes = reinterpret_cast<const int16_t*>(static_cast<uintptr_t>(Word(record, 4)));
    for (int32_t k = 1; k <= n; ++k) {
        EXPECT_FLOAT_EQ(levels[k - 1], static_cast<float>(k / 100.0)) << k;
        EXPECT_FLOAT_EQ(times[k - 1], static_cast<float>(k / 1000.0)) << k;
        EXPECT_EQ(shapes[k - 1], k % 14) << k;
    }
    EXPECT_EQ(static_cast<int32_t>(Word(record, 5)), 3);
    EXPECT_EQ(static_cast<int32_t>(Word(record, 6)), 1);
    EXPECT_EQ(Word(record, 7), 0u);
}

TEST_P(InfoRecord, RepeatAtOrAboveTheSustainPointIsPublishedAsOff) {
    Envelope e(GetParam());
    e.m.StartGui();
    e.Choice(contoura::kPinSustain, 3);
    e.Choice(contoura::kPinRepeat, 5);
    e.host.Run(64);
    EXPECT_EQ(ReadRecord(e)->repeat_from_stage, -1);
    e.Choice(contoura::kPinSustain, -1);
    e.host.Run(64);
    EXPECT_EQ(ReadRecord(e)->sustain_stage, -1);
    EXPECT_EQ(ReadRecord(e)->repeat_from_stage, 5);
}

TEST(InfoRecordSends, CounterInTheLowBitsAndOneSendPerClock) {
    Envelope e(kBuilds[0]);
    e.m.StartGui();
    e.host.Run(64);  // the start-up events: one send for all of them
    EXPECT_EQ(e.m.CountDsp(DSPREQ_SEND_TO_GUI), 1);
    const uint32_t first = static_cast<uint32_t>(e.m.GuiInt(e.pins.Info()));
    const uint32_t address = first & ~3u;
    ASSERT_NE(address, 0u);
    EXPECT_EQ(first - address, 1u);

    // Three changes at one clock are one send.
    e.Set(e.pins.Level(1), 0.5);
    e.Set(e.pins.Time(2), 0.5);
    e.Choice(e.pins.Shape(3), 2);
    e.host.Run(64);
    EXPECT_EQ(e.m.CountDsp(DSPREQ_SEND_TO_GUI), 2);

    EXPECT_EQ(static_cast<uint32_t>(e.m.GuiInt(e.pins.Info())), address + 2);

    // Every further send counts on: +3, +0, +1, +2.
    for (uint32_t lowBits : {3u, 0u, 1u, 2u}) {
        e.Set(e.pins.Level(2), lowBits / 10.0);
        e.host.Run(64);
        EXPECT_EQ(static_cast<uint32_t>(e.m.GuiInt(e.pins.Info())), address + lowBits);
    }
    // A change of the update rate alone is no record change.
    const int32_t sends = e.m.CountDsp(DSPREQ_SEND_TO_GUI);
    e.Choice(e.pins.DisplayRate(), 2);
    e.host.Run(64);
    EXPECT_EQ(e.m.CountDsp(DSPREQ_SEND_TO_GUI), sends);
}

// Sends made from a process call, after the one that a change made.
std::vector<uint32_t> RefreshClocks(const Envelope& e, uint32_t from) {
    std::vector<uint32_t> clocks;
    for (const host::Request& r : e.m.DspRequests())
        if (r.opcode == DSPREQ_SEND_TO_GUI && r.clock > from) clocks.push_back(r.clock);
    return clocks;
}

TEST(InfoRecordSends, PeriodicRefreshFollowsAStreamingLevelAtTheChosenRate) {
    struct Case {
        int32_t rate;
        uint32_t interval;  // 0: no periodic refresh
    };
    for (const Case c : {Case{0, 0}, Case{1, 4410}, Case{2, 1102}}) {
        Envelope e(kBuilds[0], 44100.0f, 64);
        e.m.StartGui();
        e.Choice(e.pins.DisplayRate(), c.rate);
        e.host.Run(100);
        const uint32_t changed = e.host.Clock();  // 100
        e.m.SetStreamAt(changed, e.pins.Level(4), [](uint32_t clock) { return static_cast<float>(clock) * 1e-5f; });
        e.host.Run(20000);
        const std::vector<uint32_t> refreshes = RefreshClocks(e, changed);
        if (c.interval == 0) {
            EXPECT_TRUE(refreshes.empty()) << "rate " << c.rate;
            continue;
        }
        // At the first block start at or after each due time.
        std::vector<uint32_t> expected;
        uint32_t due = changed + c.interval;
        for (uint32_t block = changed; block < changed + 20000; block += 64) {
            if (block >= due) {
                expected.push_back(block);
                due = block + c.interval;
            }
        }
        EXPECT_EQ(refreshes, expected) << "rate " << c.rate;
        // The record holds the stream's value at the last refresh's block start.
        EXPECT_FLOAT_EQ(ReadRecord(e)->levels[3], static_cast<float>(expected.back()) * 1e-5f);
    }
}

TEST(InfoRecordSends, StaticPinsStopTheRefreshAfterOneMore) {
    Envelope e(kBuilds[0], 44100.0f, 64);
    e.m.StartGui();
    e.Choice(e.pins.DisplayRate(), 2);
    e.host.Run(100);
    e.Set(e.pins.Level(1), 0.3);
    e.host.Run(10000);
    // The change sends at 100; one refresh at the first block start from 1202
    // (blocks start at 100 + 64 j) finds nothing streaming.
    EXPECT_EQ(RefreshClocks(e, 100), (std::vector<uint32_t>{1252}));
    EXPECT_GE(e.m.CountDsp(DSPREQ_SLEEP), 1);
}

INSTANTIATE_TEST_SUITE_P(Builds, InfoRecord, testing::ValuesIn(kBuilds), BuildName);

}  // namespace
}  // namespace contoura_test
