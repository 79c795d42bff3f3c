#include <gtest/gtest.h>

#include "sample_server.h"
#include "slot_reader.h"

namespace {

using sample::SlotReader;
using sample::SlotState;

TEST(SlotReader, ReadingRulesAsAnEventTable) {
    host::SampleServer server;
    server.LoadFloat(3, {0.1f, 0.2f});
    const uint32_t table = server.TableBits();

    SlotReader reader;
    EXPECT_FALSE(reader.HasTable());
    EXPECT_EQ(reader.KeptIndex(), -1);
    EXPECT_EQ(reader.KeptSerial(), -1);
    EXPECT_EQ(reader.Record(), nullptr);
    // An index before any link reads nothing through the initial bits.
    EXPECT_EQ(reader.Read(3), SlotState::NoTable);

    enum Event { Link, Index };
    struct Step {
        Event event;
        uint32_t value;
        bool reloadFirst;  // the server completes a reload of slot 3 before the event
        bool reads;        // the reader reads the slot
        SlotState state;   // after reading
    };
    const Step steps[] = {
        {Link, table, false, true, SlotState::Loaded},      // first link: always a change
        {Link, table, false, false, SlotState::Loaded},     // same bits, same serial: nothing
        {Link, table, true, true, SlotState::Loaded},       // same bits, new serial: read again
        {Index, 3, false, false, SlotState::Loaded},        // same index: nothing
        {Index, 255, false, true, SlotState::OutOfRange},   // outside 0..254
        {Index, 3, false, true, SlotState::Loaded},         // back to the slot: read again
        {Index, 4, false, true, SlotState::Empty},          // an empty slot
        {Link, table, false, false, SlotState::Empty},      // nothing changed
        {Link, 0, false, true, SlotState::NoTable},         // table withdrawn
        {Link, 0, false, false, SlotState::NoTable},        // still withdrawn: nothing
        {Index, 3, false, true, SlotState::NoTable},        // an index without a table
        {Link, table, false, true, SlotState::Loaded},      // published again
    };
    int32_t index = 3;
    for (size_t n = 0; n < sizeof steps / sizeof steps[0]; ++n) {
        const Step& step = steps[n];
        SCOPED_TRACE(testing::Message() << "step " << n);
        if (step.reloadFirst) server.LoadFloat(3, {0.3f, 0.4f});
        bool reads;
        if (step.event == Link) {
            reads = reader.TakeLink(step.value);
        } else {
            index = static_cast<int32_t>(step.value);
            reads = reader.IndexChanged(index);
        }
        EXPECT_EQ(reads, step.reads);
        if (reads) {
            EXPECT_EQ(reader.Read(index), step.state);
        }
        switch (step.state) {
        case SlotState::Loaded:
            EXPECT_TRUE(reader.HasSlot());
            EXPECT_EQ(reader.Record(), &server.Slot(index));
            EXPECT_EQ(reader.KeptSerial(), server.Slot(index).serial);
            break;
        case SlotState::Empty:
            // The record stays, so that a reload is seen at the next link event.
            EXPECT_FALSE(reader.HasSlot());
            EXPECT_EQ(reader.Record(), &server.Slot(index));
            EXPECT_EQ(reader.KeptSerial(), -1);
            break;
        default:
            EXPECT_FALSE(reader.HasSlot());
            EXPECT_EQ(reader.Record(), nullptr);
            EXPECT_EQ(reader.KeptSerial(), -1);
            break;
        }
    }
}

TEST(SlotReader, WithdrawnTableDropsTheRecordAtOnce) {
    host::SampleServer server;
    server.LoadFloat(0, {0.5f});
    SlotReader reader;
    ASSERT_TRUE(reader.TakeLink(server.TableBits()));
    ASSERT_EQ(reader.Read(0), SlotState::Loaded);
    EXPECT_TRUE(reader.TakeLink(0));
    EXPECT_EQ(reader.Record(), nullptr);
    EXPECT_EQ(reader.LiveSerial(), -1);
}

TEST(SlotReader, EmptySlotIsReadAgainAfterItsReload) {
    host::SampleServer server;
    server.LoadFloat(7, {0.5f});
    SlotReader reader;
    reader.TakeLink(server.TableBits());
    server.BeginLoad(7);
    EXPECT_EQ(reader.Read(7), SlotState::Empty);
    EXPECT_FALSE(reader.TakeLink(server.TableBits()));  // still loading
    const int32_t serial = server.FinishLoad(7);
    EXPECT_TRUE(reader.TakeLink(server.TableBits()));
    EXPECT_EQ(reader.Read(7), SlotState::Loaded);
    EXPECT_EQ(reader.KeptSerial(), serial);
}

TEST(SlotReader, ServerGivesEveryLoadANewSerial) {
    host::SampleServer server;
    EXPECT_EQ(server.Slot(0).serial, -1);
    const int32_t first = server.LoadInt16(0, {1, 2, 3});
    const int32_t second = server.LoadInt16(0, {1, 2, 3});
    EXPECT_NE(first, -1);
    EXPECT_NE(second, -1);
    EXPECT_NE(first, second);
    server.Unload(0);
    EXPECT_EQ(server.Slot(0).serial, -1);
    EXPECT_EQ(server.Slot(0).name_table, sample::PointerToAddress(&server.Names()));
}

}  // namespace
