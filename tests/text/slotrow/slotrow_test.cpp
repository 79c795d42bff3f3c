// The patch text array through the host: writes, reads, clears and the
// stored text in both store pins. Warning boxes land in the test hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"
#include "slotrow_pins.h"
#include "kernel/test_hooks_provider.h"

namespace {

const char* const kPlugin = "ZT_Slotrow-Text";

using namespace slotrow;

const char* const kCaption = "ZT_Slotrow-Text - Warning";
const char* const kStoreFull = "1000 character maximum exceeded.\nLast entry will not be stored";
const char* const kIndexLimit = "Index exceeds limit - item not written.";

void Press(host::ModuleInstance& m, int32_t pin) {
    m.SetGuiInt(pin, 1);
    m.SetGuiInt(pin, 0);  // acts on release
}

void WriteItem(host::ModuleInstance& m, float index, const std::string& text) {
    m.SetGuiFloat(kWriteIndex, index);
    m.SetGuiText(kTextToWrite, text);
    Press(m, kWrite);
}

std::string Shown(host::ModuleInstance& m, float readIndex) {
    m.SetGuiFloat(kReadIndex, readIndex);
    EXPECT_EQ(m.GuiText(kOutputIn), m.GuiText(kOutputOut)) << "both outputs show the same text";
    return m.GuiText(kOutputOut);
}

// Items 0 .. n - 1 as the outputs show them, where n is the expected count;
// the item at n must read empty.
std::vector<std::string> ShownItems(host::ModuleInstance& m, size_t expected) {
    std::vector<std::string> items;
    for (size_t i = 0; i < expected; ++i) items.push_back(Shown(m, static_cast<float>(i)));
    EXPECT_EQ(Shown(m, static_cast<float>(expected)), "");
    return items;
}

class TextArray : public ::testing::Test {
protected:
    TextArray() { platform::testing::ClearWarningBoxes(); }

    host::ModuleInstance& Fresh() {
        host::ModuleInstance& m = h.Add(kPlugin);
        m.StartDsp();
        m.StartGui(false);
        return m;
    }
    // A module restored from a patch whose per-patch store holds the text.
    host::ModuleInstance& Restored(const std::string& patchStore, float writeIndex = 0.0f) {
        host::ModuleInstance& m = h.Add(kPlugin);
        m.SetGuiInt(kMode, 1, false);
        m.SetGuiText(kPatchStore, patchStore, false);
        m.SetGuiFloat(kWriteIndex, writeIndex, false);
        m.StartGui(true);
        return m;
    }

    host::Host h;
};

TEST_F(TextArray, FreshInstanceStartsEmptyAndSleeps) {
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiText(kPatchStore, "left,,;", false);
    m.SetGuiText(kTextToWrite, "old", false);
    m.SetGuiFloat(kReadIndex, 3.0f, false);
    m.StartDsp();
    m.StartGui(false);
    EXPECT_EQ(m.GuiText(kPatchStore), "");
    EXPECT_EQ(m.GuiText(kTextToWrite), "");
    EXPECT_EQ(m.GuiFloat(kReadIndex), 0.0f);
    EXPECT_EQ(m.GuiFloat(kWriteIndex), 0.0f);
    EXPECT_EQ(m.GuiInt(kMode), 0);
    EXPECT_EQ(m.GuiText(kOutputOut), "");
    EXPECT_EQ(m.GuiText(kOutputIn), "");
    EXPECT_EQ(ShownItems(m, 0), std::vector<std::string>{});
    h.Run(64);
    EXPECT_TRUE(m.Asleep());
    EXPECT_EQ(m.SlotCount(), 0);
}

// The global store belongs to every patch: placing a new module keeps it.
TEST_F(TextArray, FreshInstanceKeepsTheGlobalStore) {
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiText(kGlobalStore, "shared,,;", false);
    m.StartGui(false);
    EXPECT_EQ(m.GuiText(kGlobalStore), "shared,,;");
    EXPECT_EQ(m.GuiText(kOutputOut), "shared");
}

TEST_F(TextArray, WritesAreStoredAndReloaded) {
    host::ModuleInstance& m = Fresh();
    WriteItem(m, 0.0f, "ab");
    WriteItem(m, 1.0f, "cd");
    EXPECT_EQ(m.GuiText(kGlobalStore), "ab,,cd,,;");
    EXPECT_EQ(ShownItems(m, 2), (std::vector<std::string>{"ab", "cd"}));

    host::ModuleInstance& reloaded = Restored("ab,,cd,,;");
    EXPECT_EQ(ShownItems(reloaded, 2), (std::vector<std::string>{"ab", "cd"}));
}

// Empty items are not escaped: three empty items and x come back as two
// single commas and x.
TEST_F(TextArray, EmptyItemsFollowTheStoredFormat) {
    host::ModuleInstance& m = Fresh();
    m.SetGuiFloat(kReadIndex, 3.0f);
    WriteItem(m, 3.0f, "x");
    EXPECT_EQ(m.GuiText(kGlobalStore), ",,,,,,x,,;");
    host::ModuleInstance& reloaded = Restored(",,,,,,x,,;");
    EXPECT_EQ(ShownItems(reloaded, 3), (std::vector<std::string>{",", ",", "x"}));
}

TEST_F(TextArray, StoredTextsParse) {
    struct Case {
        const char* stored;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"a,,bc,,;", {"a", "bc"}},
        {",,;", {}},                       // an empty last item is dropped
        {"a,,,,b,,;", {"a,", ",b"}},       // the empty item moves into its neighbours
        {",,,,,,x,,;", {",", ",", "x"}},
        {"a,,xy;,,b,,;", {"a", "xy;", "b"}},  // a ";" before the end belongs to its item
        {"ab;,,;", {"ab;"}},
        {"ab;,,x,,;", {"ab;", "x"}},
        {"a,,b;c,,d,,;", {"a", "b;c", "d"}},
        {";,,;", {";"}},
        {"a,b,,c,,,d,,;", {"a,b", "c,", "d"}},
        {"p,,q", {"p"}},                   // no closing ";"
        {"", {}},
        {";", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        host::ModuleInstance& m = Restored(c.stored);
        EXPECT_EQ(ShownItems(m, c.items.size()), c.items);
    }
}

// Each write stores the whole array and, with a host that reports the write
// back, parses it again: an item holding ";" must survive that.
TEST_F(TextArray, ItemsWithASemicolonSurviveTheirOwnStore) {
    for (host::EchoMode mode :
         {host::EchoMode::Immediate, host::EchoMode::Late, host::EchoMode::Queued, host::EchoMode::None}) {
        SCOPED_TRACE(static_cast<int>(mode));
        host::ModuleInstance& m = Fresh();
        m.SetEchoMode(mode);
        WriteItem(m, 0.0f, "ab;");
        m.PumpGui();
        EXPECT_EQ(m.GuiText(kGlobalStore), "ab;,,;");
        WriteItem(m, 1.0f, "x");
        m.PumpGui();
        EXPECT_EQ(m.GuiText(kGlobalStore), "ab;,,x,,;");
        EXPECT_EQ(ShownItems(m, 2), (std::vector<std::string>{"ab;", "x"}));
    }
}

// Stored texts that parse to other items than they were written from: empty
// items before the last, and an item cut at 1000 characters. However the
// host reports the store write, the items stay as written until a store or
// "Mode" change loads them again.
TEST_F(TextArray, ItemsStayAsWrittenWhenTheStoreWriteIsReportedBack) {
    const std::string long98(98, 'w');
    for (host::EchoMode mode :
         {host::EchoMode::Immediate, host::EchoMode::Late, host::EchoMode::Queued, host::EchoMode::None}) {
        SCOPED_TRACE(static_cast<int>(mode));
        host::ModuleInstance& m = Fresh();
        m.SetEchoMode(mode);
        WriteItem(m, 3.0f, "x");
        m.PumpGui();
        EXPECT_EQ(m.GuiText(kGlobalStore), ",,,,,,x,,;");
        EXPECT_EQ(ShownItems(m, 4), (std::vector<std::string>{"", "", "", "x"}));

        for (int i = 4; i < 14; ++i) WriteItem(m, static_cast<float>(i), long98);
        m.PumpGui();
        EXPECT_EQ(Shown(m, 13.0f), long98) << "the cut item stays until the next load";
        EXPECT_EQ(Shown(m, 3.0f), "x");
        m.SetGuiInt(kMode, 0);
        EXPECT_EQ(Shown(m, 2.0f), "x") << "loaded again: the format's items";
    }
}

TEST_F(TextArray, StoredTextWithMoreItemsThanSlotsStopsAtTheLastSlot) {
    std::string stored;
    for (int i = 0; i < 600; ++i) stored += "i" + std::to_string(i) + ",,";
    stored += ";";
    host::ModuleInstance& m = Restored(stored);
    EXPECT_EQ(Shown(m, 549.0f), "i549");
    EXPECT_EQ(Shown(m, 550.0f), "");
}

TEST_F(TextArray, WriteIndexRoundsAndIsLimited) {
    struct Case {
        float writeIndex;
        std::string stored;
    };
    std::string atLimit;
    for (int i = 0; i < 499; ++i) atLimit += ",,";
    const Case cases[] = {
        {2.5f, ",,,,,,x,,;"},
        {2.4f, ",,,,x,,;"},
        {-0.6f, "x,,;"},
        {-3.0f, "x,,;"},
        {499.6f, atLimit + ";"},  // 499: x at index 499 no longer fits the 1000 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeIndex);
        platform::testing::ClearWarningBoxes();
        host::ModuleInstance& m = Fresh();
        WriteItem(m, c.writeIndex, "x");
        EXPECT_EQ(m.GuiText(kGlobalStore), c.stored);
        EXPECT_EQ(platform::testing::WarningBoxes().size(), c.writeIndex > 400.0f ? 1u : 0u);
    }
}

TEST_F(TextArray, ReadIndexRoundsAndIsLimited) {
    host::ModuleInstance& m = Restored("a,,b,,c,,d,,e,,;");
    EXPECT_EQ(Shown(m, 1.5f), "c");
    EXPECT_EQ(Shown(m, 1.4f), "b");
    EXPECT_EQ(Shown(m, 7.0f), "");
    EXPECT_EQ(Shown(m, -2.0f), "a") << "a negative index shows item 0";
    EXPECT_EQ(Shown(m, 1e30f), "");
    EXPECT_EQ(Shown(m, -1e30f), "a");

    host::ModuleInstance& empty = Restored(";");
    EXPECT_EQ(Shown(empty, -2.0f), "");
}

TEST_F(TextArray, ModeSwitchesBetweenTheStores) {
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiText(kGlobalStore, "global,,;", false);
    m.SetGuiText(kPatchStore, "patch,,;", false);
    m.StartGui(true);
    EXPECT_EQ(m.GuiText(kOutputOut), "global");
    m.SetGuiInt(kMode, 1);
    EXPECT_EQ(m.GuiText(kOutputOut), "patch");
    WriteItem(m, 1.0f, "more");
    EXPECT_EQ(m.GuiText(kPatchStore), "patch,,more,,;");
    EXPECT_EQ(m.GuiText(kGlobalStore), "global,,;") << "nothing is copied across";
    m.SetGuiInt(kMode, 0);
    EXPECT_EQ(ShownItems(m, 1), std::vector<std::string>{"global"});
    m.SetGuiInt(kMode, 1);
    EXPECT_EQ(ShownItems(m, 2), (std::vector<std::string>{"patch", "more"}));
}

TEST_F(TextArray, StoreChangesReloadTheItems) {
    host::ModuleInstance& m = Restored("a,,;");
    m.SetGuiText(kPatchStore, "new,,;");
    EXPECT_EQ(m.GuiText(kOutputOut), "new");
    m.SetGuiText(kGlobalStore, "other,,;");
    EXPECT_EQ(ShownItems(m, 1), std::vector<std::string>{"new"}) << "the store of the mode is read";
}

TEST_F(TextArray, StoredTextIsCutAtOneThousandCharacters) {
    host::ModuleInstance& m = Fresh();
    m.SetEchoMode(host::EchoMode::None);
    const std::string item(98, 'w');
    for (int i = 0; i < 10; ++i) WriteItem(m, static_cast<float>(i), item);
    EXPECT_TRUE(platform::testing::WarningBoxes().empty());
    EXPECT_EQ(m.GuiText(kGlobalStore).size(), 1001u);
    WriteItem(m, 10.0f, item);
    ASSERT_EQ(platform::testing::WarningBoxes().size(), 1u);
    EXPECT_EQ(platform::testing::WarningBoxes()[0].caption, kCaption);
    EXPECT_EQ(platform::testing::WarningBoxes()[0].text, kStoreFull);
    EXPECT_EQ(m.GuiText(kGlobalStore).size(), 1001u) << "the first ten are stored";
    EXPECT_EQ(Shown(m, 10.0f), item) << "the cut item stays until the next load";
    m.SetGuiInt(kMode, 0);
    EXPECT_EQ(Shown(m, 10.0f), "");
}

TEST_F(TextArray, ClearEmptiesTheArrayAndTheTextToWrite) {
    host::ModuleInstance& m = Restored("a,,b,,;");
    m.SetGuiText(kTextToWrite, "pending");
    m.SetGuiFloat(kReadIndex, 0.0f);
    Press(m, kClear);
    EXPECT_EQ(m.GuiText(kPatchStore), ";");
    EXPECT_EQ(m.GuiText(kOutputOut), "");
    EXPECT_EQ(m.GuiText(kTextToWrite), "pending") << "the pin keeps its text";
    Press(m, kWrite);
    EXPECT_EQ(m.GuiText(kPatchStore), ",,;") << "a Write right after a Clear stores an empty item";
}

TEST_F(TextArray, SwitchesActOnReleaseOnly) {
    host::ModuleInstance& m = Fresh();
    m.SetGuiText(kTextToWrite, "x");
    m.SetGuiInt(kWrite, 1);
    EXPECT_EQ(m.GuiText(kGlobalStore), "");
    m.SetGuiInt(kWrite, 0);
    EXPECT_EQ(m.GuiText(kGlobalStore), "x,,;");
    m.SetGuiInt(kClear, 1);
    EXPECT_EQ(m.GuiText(kGlobalStore), "x,,;");
}

// A stored write index is limited at start as a pin change limits it: past
// the highest index it writes at 499, negative at 0.
TEST_F(TextArray, RestoredWriteIndexIsLimited) {
    std::string at499 = "a,,";  // x at 499 takes the array past 1000 characters and is cut
    for (int i = 1; i < 499; ++i) at499 += ",,";
    at499 += ";";
    for (float index : {499.0f, 550.0f, 600.0f, 3e9f, 1e30f}) {
        SCOPED_TRACE(index);
        platform::testing::ClearWarningBoxes();
        host::ModuleInstance& m = Restored("a,,;", index);
        m.SetGuiText(kTextToWrite, "x");
        Press(m, kWrite);
        ASSERT_EQ(platform::testing::WarningBoxes().size(), 1u);
        EXPECT_EQ(platform::testing::WarningBoxes()[0].text, kStoreFull);
        EXPECT_EQ(m.GuiText(kPatchStore), at499);
    }
    for (float index : {-5.0f, -1e30f}) {
        SCOPED_TRACE(index);
        host::ModuleInstance& m = Restored("a,,b,,;", index);
        m.SetGuiText(kTextToWrite, "x");
        Press(m, kWrite);
        EXPECT_EQ(m.GuiText(kPatchStore), "x,,b,,;");
    }
}

// A write at a stored index past the slots used to leave every slot in use,
// refusing all later writes. The array's empty items come back changed from
// a reload, so the host here reports no writes back and the items stay as
// written.
TEST_F(TextArray, WriteAtARestoredFarIndexLeavesLaterWritesFree) {
    platform::testing::ClearWarningBoxes();
    host::ModuleInstance& m = Restored("k,,;", 600.0f);
    m.SetEchoMode(host::EchoMode::None);
    m.SetGuiText(kTextToWrite, "x");
    Press(m, kWrite);
    WriteItem(m, 3.0f, "b");
    for (const platform::testing::WarningBoxRecord& box : platform::testing::WarningBoxes())
        EXPECT_NE(box.text, kIndexLimit);
    EXPECT_EQ(m.GuiText(kPatchStore).rfind("k,,,,,,b,,", 0), 0u) << m.GuiText(kPatchStore).substr(0, 20);
    EXPECT_EQ(Shown(m, 0.0f), "k");
    EXPECT_EQ(Shown(m, 3.0f), "b");
    EXPECT_EQ(Shown(m, 499.0f), "x") << "the far write landed at the highest index";
}

// A stored text with more items than the slots can hold fills every slot:
// then a write at any index is refused, the items and the stored text stay
// as they were, until a Clear or a reload.
TEST_F(TextArray, FullSlotsRefuseEveryWrite) {
    std::string manyItems;
    for (int i = 0; i < 600; ++i) manyItems += "i,,";
    manyItems += ";";
    platform::testing::ClearWarningBoxes();
    host::ModuleInstance& m = Restored(manyItems);
    WriteItem(m, 3.0f, "y");
    ASSERT_EQ(platform::testing::WarningBoxes().size(), 1u);
    EXPECT_EQ(platform::testing::WarningBoxes()[0].text, kIndexLimit);
    EXPECT_TRUE(m.GuiText(kPatchStore) == manyItems) << "the stored text is unchanged";
    EXPECT_EQ(Shown(m, 3.0f), "i");
    EXPECT_EQ(Shown(m, 549.0f), "i") << "the item count is kept";

    Press(m, kClear);
    WriteItem(m, 0.0f, "z");
    EXPECT_EQ(m.GuiText(kPatchStore), "z,,;");
}

TEST_F(TextArray, RestoredIndicesAreTruncated) {
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiInt(kMode, 1, false);
    m.SetGuiText(kPatchStore, "a,,b,,c,,;", false);
    m.SetGuiFloat(kReadIndex, 1.9f, false);
    m.SetGuiFloat(kWriteIndex, 2.9f, false);
    m.SetGuiText(kTextToWrite, "x", false);
    m.StartGui(true);
    EXPECT_EQ(m.GuiText(kOutputOut), "b");
    Press(m, kWrite);
    EXPECT_EQ(m.GuiText(kPatchStore), "a,,b,,x,,;");
}

}  // namespace
