// The shared float table through the host: instances on one table follow
// each other's row on idle ticks; the test opens the same named memory to
// look at the table, or to make one first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host.h"
#include "beaconrow_pins.h"
#include "kernel/shared_memory.h"
#include "foreign_shared_block.h"
#include "process_id.h"

namespace {

const char* const kPlugin = "ZT_Beaconrow_B";

using namespace beaconrow;

constexpr uint32_t kColumns = 351;
constexpr uint32_t kRowBytes = kColumns * 4;
constexpr uint32_t kHeaderBytes = 16;

using test_support::ProcessId;

// A name no other test run holds.
std::string UniqueName(const std::string& tag) {
    return "zt_beaconrow_" + tag + "_" + std::to_string(ProcessId());
}

// The test's own view of a table, held open for its lifetime.
class TableView {
public:
    TableView(const std::string& name, int32_t rows) {
        EXPECT_TRUE(m_memory.Open(name.c_str(), static_cast<uint32_t>(rows) * kRowBytes + kHeaderBytes));
    }
    uint32_t MappedRows() const { return (m_memory.Size() - kHeaderBytes) / kRowBytes; }
    int32_t ArraySize() const { return Word(0); }
    int32_t CurrentRow() const { return Word(4); }
    void SetCurrentRow(int32_t row) { std::memcpy(Bytes(4), &row, 4); }
    float Value(uint32_t row, uint32_t column) const {
        float value;
        std::memcpy(&value, Bytes(kHeaderBytes + (row * kColumns + column) * 4), 4);
        return value;
    }
    void SetValue(uint32_t row, uint32_t column, float value) {
        std::memcpy(Bytes(kHeaderBytes + (row * kColumns + column) * 4), &value, 4);
    }
    bool Created() const { return m_memory.Created(); }

private:
    char* Bytes(uint32_t offset) const { return static_cast<char*>(m_memory.Data()) + offset; }
    int32_t Word(uint32_t offset) const {
        int32_t word;
        std::memcpy(&word, Bytes(offset), 4);
        return word;
    }
    platform::SharedMemory m_memory;
};

class SharedTable : public ::testing::Test {
protected:
    // An instance restored with its settings, so that it opens the table at start.
    host::ModuleInstance& Instance(const std::string& name, int32_t column, int32_t arraySize = 128,
                                   float index = 0.0f, float value = 0.0f) {
        host::ModuleInstance& m = h.Add(kPlugin);
        m.SetGuiText(kSharedMemoryId, name, false);
        m.SetGuiInt(kControl, column, false);
        m.SetGuiInt(kArraySize, arraySize, false);
        m.SetGuiFloat(kIndex, index, false);
        m.SetGuiFloat(kValue, value, false);
        m.StartGui(true);
        return m;
    }

    host::Host h;
};

TEST_F(SharedTable, InstancesFollowTheRowAndShowTheirOwnColumn) {
    const std::string name = UniqueName("follow");
    host::ModuleInstance& first = Instance(name, 3);
    host::ModuleInstance& second = Instance(name, 7);
    TableView table(name, 128);
    EXPECT_FALSE(table.Created());
    EXPECT_TRUE(first.IdleTicksOn());

    first.SetGuiFloat(kIndex, 5.0f);
    EXPECT_EQ(table.CurrentRow(), 5);
    EXPECT_TRUE(second.Idle());
    EXPECT_EQ(second.GuiFloat(kIndex), 5.0f);

    second.SetGuiFloat(kValue, 2.5f);
    EXPECT_EQ(table.Value(5, 7), 2.5f);
    table.SetValue(5, 3, -1.25f);
    EXPECT_TRUE(first.Idle());
    EXPECT_EQ(first.GuiFloat(kValue), -1.25f) << "the first shows its own column";
    EXPECT_TRUE(second.Idle());
    EXPECT_EQ(second.GuiFloat(kValue), 2.5f);

    // Another writer's row reaches both on their next tick.
    table.SetCurrentRow(9);
    table.SetValue(9, 7, 4.0f);
    EXPECT_TRUE(second.Idle());
    EXPECT_EQ(second.GuiFloat(kIndex), 9.0f);
    EXPECT_EQ(second.GuiFloat(kValue), 4.0f);
}

TEST_F(SharedTable, IndexBecomesARowOfTheTable) {
    const std::string name = UniqueName("rows");
    host::ModuleInstance& m = Instance(name, 0);
    TableView table(name, 128);
    const struct {
        float index;
        int32_t row;
    } cases[] = {{4.9f, 4}, {-2.0f, 0}, {500.0f, 127}, {127.0f, 127}, {-1e30f, 0}, {1e30f, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        table.SetValue(static_cast<uint32_t>(c.row), 0, static_cast<float>(c.row) + 0.5f);
        m.SetGuiFloat(kIndex, c.index);
        EXPECT_EQ(table.CurrentRow(), c.row);
        EXPECT_EQ(m.GuiFloat(kValue), static_cast<float>(c.row) + 0.5f);
    }
}

TEST_F(SharedTable, StartPublishesRowAndValue) {
    const std::string name = UniqueName("start");
    TableView table(name, 128);
    table.SetCurrentRow(9);
    host::ModuleInstance& m = Instance(name, 2, 128, 6.7f, 1.5f);
    EXPECT_EQ(table.CurrentRow(), 6);
    EXPECT_EQ(table.Value(6, 2), 1.5f);
    EXPECT_EQ(table.ArraySize(), 128);
    EXPECT_EQ(m.GuiFloat(kIndex), 6.7f) << "the pin is left as it was";
}

TEST_F(SharedTable, FreshInstanceUsesTheDefaultTableAndWritesRowZero) {
    TableView table("unnamedVST001", 128);
    table.SetCurrentRow(9);
    table.SetValue(0, 2, 7.0f);
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiInt(kControl, 2, false);
    m.SetGuiFloat(kIndex, 3.0f, false);
    m.StartDsp();
    m.StartGui(false);
    EXPECT_EQ(m.GuiText(kSharedMemoryId), "unnamedVST001");
    EXPECT_EQ(m.GuiInt(kArraySize), 128);
    EXPECT_EQ(m.GuiFloat(kIndex), 0.0f);
    EXPECT_EQ(m.GuiFloat(kValue), 0.0f);
    EXPECT_EQ(m.GuiInt(kControl), 2) << "not written";
    EXPECT_EQ(table.CurrentRow(), 0);
    EXPECT_EQ(table.Value(0, 2), 0.0f);
    h.Run(64);
    EXPECT_TRUE(m.Asleep());
    EXPECT_EQ(m.SlotCount(), 0);
}

TEST_F(SharedTable, ArraySizeChangeReopensTheSameTable) {
    const std::string name = UniqueName("resize");
    host::ModuleInstance& holder = Instance(name, 1);
    host::ModuleInstance& m = Instance(name, 1);
    holder.SetGuiFloat(kIndex, 100.0f);
    holder.SetGuiFloat(kValue, 8.0f);

    m.SetGuiInt(kArraySize, 64);
    TableView table(name, 128);
    EXPECT_EQ(table.ArraySize(), 64) << "the last opener's size";
    EXPECT_EQ(table.Value(100, 1), 8.0f) << "the held table keeps its contents";
    EXPECT_GE(table.MappedRows(), 128u) << "and its size";
    m.SetGuiFloat(kIndex, 100.0f);
    EXPECT_EQ(table.CurrentRow(), 63) << "the instance's own rows";

    // A row beyond this instance's rows, set by another, skips its tick.
    holder.SetGuiFloat(kIndex, 100.0f);
    m.SetGuiFloat(kValue, 3.0f, false);
    EXPECT_TRUE(m.Idle());
    EXPECT_EQ(m.GuiFloat(kValue), 3.0f);

    for (int32_t ignored : {0, -5, 64}) {
        SCOPED_TRACE(ignored);
        m.SetGuiInt(kArraySize, ignored);
        EXPECT_EQ(table.ArraySize(), 64) << "no reopen";
    }
}

TEST_F(SharedTable, NewNameGivesAFreshTable) {
    const std::string name = UniqueName("old");
    host::ModuleInstance& m = Instance(name, 4, 128, 2.0f, 9.0f);
    const std::string other = UniqueName("new");
    m.SetGuiText(kSharedMemoryId, other);
    m.SetGuiFloat(kIndex, 2.0f);
    EXPECT_EQ(m.GuiFloat(kValue), 0.0f);
    TableView table(other, 128);
    EXPECT_FALSE(table.Created());

    m.SetGuiText(kSharedMemoryId, "");
    m.SetGuiFloat(kValue, 5.0f);
    EXPECT_EQ(table.Value(2, 4), 5.0f) << "an empty name is ignored: still on the new table";
}

// A table made smaller by someone else is never addressed past its end.
TEST_F(SharedTable, RowsStopAtTheMappedSize) {
    const std::string name = UniqueName("small");
    TableView table(name, 2);
    ASSERT_TRUE(table.Created());
    const int32_t lastRow = static_cast<int32_t>(table.MappedRows()) - 1;
    ASSERT_LT(lastRow, 127);
    host::ModuleInstance& m = Instance(name, 350, 128);
    m.SetGuiFloat(kIndex, 127.0f);
    EXPECT_EQ(table.CurrentRow(), lastRow);
    m.SetGuiFloat(kValue, 6.0f);
    EXPECT_EQ(table.Value(static_cast<uint32_t>(lastRow), 350), 6.0f);
}

// The row field is written by every sharer; this instance checks it.
TEST_F(SharedTable, OutOfRangeSharedRowIsSkipped) {
    const std::string name = UniqueName("badrow");
    host::ModuleInstance& m = Instance(name, 0, 128, 3.0f, 1.0f);
    TableView table(name, 128);
    for (int32_t row : {128, 100000, -1, INT32_MIN}) {
        SCOPED_TRACE(row);
        table.SetCurrentRow(row);
        EXPECT_TRUE(m.Idle());
        EXPECT_EQ(m.GuiFloat(kIndex), 3.0f);
        m.SetGuiFloat(kValue, 2.0f);
        EXPECT_EQ(table.CurrentRow(), row) << "nothing written";
    }
    EXPECT_EQ(table.Value(3, 0), 1.0f);
}

// Columns outside 0 .. 350 would reach into the next row: they read and
// write nothing.
TEST_F(SharedTable, ColumnOutsideTheRowIsNotAddressed) {
    const std::string name = UniqueName("column");
    TableView table(name, 128);
    table.SetValue(4, 49, 9.0f);  // where column 400 of row 3 would be
    for (int32_t column : {351, 400, -1}) {
        SCOPED_TRACE(column);
        host::ModuleInstance& m = Instance(name, column, 128, 3.0f, 5.0f);
        EXPECT_EQ(table.CurrentRow(), 3) << "the row is still published";
        m.SetGuiFloat(kValue, 5.0f);
        m.SetGuiFloat(kIndex, 4.0f);
        EXPECT_EQ(m.GuiFloat(kValue), 5.0f);
        EXPECT_TRUE(m.Idle());
        EXPECT_EQ(m.GuiFloat(kIndex), 4.0f);
        EXPECT_EQ(m.GuiFloat(kValue), 5.0f);
    }
    EXPECT_EQ(table.Value(4, 49), 9.0f);
    EXPECT_EQ(table.Value(2, 350), 0.0f);
}

TEST_F(SharedTable, NoTableMeansNoAccess) {
    const std::string tooLarge = UniqueName("huge");
    for (int32_t arraySize : {3059094, 2000000000}) {  // rows x 1404 + 16 would not fit 32 bits
        SCOPED_TRACE(arraySize);
        host::ModuleInstance& m = Instance(tooLarge, 0, arraySize, 1.0f, 2.0f);
        m.SetGuiFloat(kIndex, 5.0f);
        m.SetGuiFloat(kValue, 3.0f);
        EXPECT_TRUE(m.Idle());
        EXPECT_EQ(m.GuiFloat(kIndex), 5.0f);
        EXPECT_EQ(m.GuiFloat(kValue), 3.0f);
    }
    host::ModuleInstance& unnamed = Instance("", 0);
    unnamed.SetGuiFloat(kIndex, 5.0f);
    EXPECT_TRUE(unnamed.Idle());
    EXPECT_EQ(unnamed.GuiFloat(kIndex), 5.0f);
    EXPECT_EQ(unnamed.GuiFloat(kValue), 0.0f);

    // An empty name at start is not opened; a later name is.
    const std::string later = UniqueName("later");
    unnamed.SetGuiText(kSharedMemoryId, later);
    unnamed.SetGuiFloat(kIndex, 7.0f);
    TableView table(later, 128);
    EXPECT_EQ(table.CurrentRow(), 7);
}

TEST_F(SharedTable, ShutdownStopsIdleTicksAndLetsTheTableGo) {
    const std::string name = UniqueName("close");
    {
        host::ModuleInstance& m = Instance(name, 0, 128, 1.0f, 4.0f);
        EXPECT_TRUE(m.IdleTicksOn());
        m.ShutdownGui();
        EXPECT_FALSE(m.IdleTicksOn());
    }
    TableView table(name, 128);
    EXPECT_TRUE(table.Created()) << "the last holder closed it";
    EXPECT_EQ(table.Value(1, 0), 0.0f);
}

// Own writes reported back at once change nothing in the table.
TEST_F(SharedTable, EchoesOfIdleWritesDoNotWriteBack) {
    const std::string name = UniqueName("echo");
    host::ModuleInstance& m = Instance(name, 5, 64);
    TableView table(name, 128);
    table.SetCurrentRow(40);
    table.SetValue(40, 5, 1.0f);
    int32_t before = 0;
    for (const host::Request& r : m.GuiRequests()) before += r.opcode == GUIREQ_GET_PIN_VALUE;
    EXPECT_TRUE(m.Idle());
    int32_t after = 0;
    for (const host::Request& r : m.GuiRequests()) after += r.opcode == GUIREQ_GET_PIN_VALUE;
    EXPECT_EQ(after, before) << "the echoes were not handled";
    EXPECT_EQ(m.GuiFloat(kValue), 1.0f);
}

// Tables that another program made under the name: the instance addresses
// only the rows that are really mapped, and none of a block that claims more
// than it holds (POSIX: a size word whose sum with the header page wraps on
// 32 bits) or holds nothing addressable (Windows: reserved pages only).
TEST_F(SharedTable, ForeignTablesAreUsedOnlyAsFarAsTheyAreMapped) {
    int32_t currentRow;
#if defined(_WIN32)
    const std::string refusedName = UniqueName("reserved");
    test_support::ForeignSharedBlock refused(refusedName, 1 << 20, 0);
    const std::string smallName = UniqueName("onepage");
    test_support::ForeignSharedBlock small(smallName, 1 << 20, 100);  // commits the first page
#else
    const size_t page = test_support::ForeignSharedBlock::Page();
    const std::string refusedName = UniqueName("claims");
    test_support::ForeignSharedBlock refused(refusedName, 2 * page, 1, 0u - static_cast<uint32_t>(page));
    const std::string smallName = UniqueName("onepage");
    test_support::ForeignSharedBlock small(smallName, 2 * page, 1, 0);  // claims no data, holds a page
    currentRow = 77;
    std::memcpy(refused.Data() + 4, &currentRow, 4);
#endif
    ASSERT_TRUE(refused.Made());
    ASSERT_TRUE(small.Made());

    host::ModuleInstance& m = Instance(UniqueName("before"), 350, 1000, 0.0f, 1.0f);
    m.SetGuiText(kSharedMemoryId, refusedName);
    m.SetGuiFloat(kIndex, 999.0f);
    m.SetGuiFloat(kValue, 6.0f);
    EXPECT_TRUE(m.Idle());
    EXPECT_EQ(m.GuiFloat(kIndex), 999.0f) << "no table";
#if !defined(_WIN32)
    int32_t arraySize;
    std::memcpy(&arraySize, refused.Data(), 4);
    std::memcpy(&currentRow, refused.Data() + 4, 4);
    EXPECT_EQ(arraySize, 0);
    EXPECT_EQ(currentRow, 77);
#endif

    // One page of 4096 bytes: the header and two rows.
    m.SetGuiText(kSharedMemoryId, smallName);
    int32_t arraySizeField;
    std::memcpy(&arraySizeField, small.Data(), 4);
    EXPECT_EQ(arraySizeField, 1000) << "the table was opened";
    m.SetGuiFloat(kIndex, 999.0f);
    std::memcpy(&currentRow, small.Data() + 4, 4);
    EXPECT_EQ(currentRow, 1);
    m.SetGuiFloat(kValue, 6.0f);
    float value;
    std::memcpy(&value, small.Data() + kHeaderBytes + (kColumns + 350) * 4, 4);
    EXPECT_EQ(value, 6.0f);
}

}  // namespace

// Reports of an idle tick's writes that the host delivers only later, after
// another writer changed the row and the value, leave that writer's row and
// value in the table.
TEST_F(SharedTable, LateEchoesOfIdleWritesDoNotUndoAnotherWriter) {
    const std::string name = UniqueName("late");
    host::ModuleInstance& m = Instance(name, 5, 64);
    m.SetEchoMode(host::EchoMode::Queued);
    TableView table(name, 128);
    table.SetCurrentRow(40);
    table.SetValue(40, 5, 1.0f);
    EXPECT_TRUE(m.Idle());
    EXPECT_EQ(m.GuiFloat(kValue), 1.0f);
    table.SetValue(40, 5, 2.0f);
    table.SetCurrentRow(41);
    m.PumpGui();
    EXPECT_EQ(table.Value(40, 5), 2.0f);
    EXPECT_EQ(table.CurrentRow(), 41);
    // A real change of the value after the reports still reaches the table.
    m.SetGuiFloat(kValue, 3.0f);
    EXPECT_EQ(table.Value(41, 5), 3.0f);
}
