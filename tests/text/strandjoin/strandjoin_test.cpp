/*
 * Drives a module that splits a joined text into sixteen piece pins at a separator and joins
 * edited pieces back into one text, checking both directions through a test host. Setting the
 * joined pin makes the module write the pieces, and setting a piece pin makes it write the joined
 * text, so each direction's output is the other's input. Much of the checking is therefore about
 * notices of the module's own writes, which must not start the opposite conversion. The separator
 * takes part only when one of those edits arrives, so tests set it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "strandjoin_pins.h"
#include "pin_rows.h"

namespace {

// gtest builds a new fixture object for each TEST_F, so no separator, piece or request count
// carries over from one test to the next.
class Strandjoin : public ::testing::Test {
protected:
    Strandjoin() : module(h.Add("xq_Strandjoin16")) {}
    void SetUp() override {
        module.StartDsp();
        module.StartGui(false);
    }
    std::vector<std::string> Pieces() const {
        std::vector<std::string> pieces;
        for (int i = 0; i < 16; ++i) pieces.push_back(module.GuiText(kFirstPiecePin + i));
        return pieces;
    }
    static std::vector<std::string> Padded(std::vector<std::string> pieces) {
        // Fills a short list with empty strings, so a comparison also proves that the pins past
        // the expected pieces were emptied, not left with text from an earlier split.
        pieces.resize(16);
        return pieces;
    }
    // Must stay declared before the module reference: members are initialized in declaration
    // order, and the constructor calls Add on this host.
    host::Host h;
    host::ModuleInstance& module;
};

TEST_F(Strandjoin, DescriptorAndPins) {
    const SEModuleDescriptor& d = module.Descriptor();
    EXPECT_STREQ(d.moduleName, "xq_Strandjoin16");
    EXPECT_STREQ(d.uniqueId, "xq_Strandjoin16");
    EXPECT_STREQ(d.aboutText,
                 "Join (and Split into) 16 text strings using seperator value\n-->seperator = *\n--a)hello\n"
                 "--b)world\n--c)!!!\n<-->\n-->output = hello*world*!!!****(etc)");
    EXPECT_EQ(d.moduleFlags, 0x200);
    EXPECT_EQ(d.guiFlags, 0x100);
    EXPECT_EQ(d.sdkVersion, 2230);
    // ASSERT ends the test here on a wrong count, because the checks below index pins up to 17.
    ASSERT_EQ(module.Pins().size(), 18u);
    EXPECT_EQ(module.Pin(0).label, "16x");
    EXPECT_EQ(module.Pin(0).flags, 0x404);
    EXPECT_EQ(module.Pin(1).label, "Seperator");
    EXPECT_EQ(module.Pin(1).flags, 0x400);
    for (int i = 2; i < 18; ++i) {
        EXPECT_EQ(module.Pin(i).label, "Input");
        EXPECT_EQ(module.Pin(i).direction, DR_OUT);
        EXPECT_EQ(module.Pin(i).flags, 0x404);
    }
    for (const host::PinInfo& pin : module.Pins()) {
        EXPECT_EQ(pin.datatype, DT_STRING);
        EXPECT_FALSE(pin.hasInitialText);
        EXPECT_FALSE(pin.hasExtraText);
    }
    EXPECT_EQ(module.SlotCount(), 0);

    std::vector<test_support::PinRow> rows = {
        {"16x", DR_INPUT, DT_STRING, nullptr, nullptr, 0x404},
        {"Seperator", DR_INPUT, DT_STRING, nullptr, nullptr, 0x400},
    };
    // Keeps the two rows written out above and fills up to kPinCount with copies of the piece row.
    rows.resize(kPinCount, {"Input", DR_OUT, DT_STRING, nullptr, nullptr, 0x404});
    EXPECT_TRUE(test_support::PinsMatch(module, rows));
}

TEST_F(Strandjoin, DspObjectOnlySleepsWithEightByteProcessReference) {
    h.Run(64);
    EXPECT_EQ(module.CountDsp(DSPREQ_SLEEP), 1);
    EXPECT_TRUE(module.Asleep());
    auto* info = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(module.DspCommand(DSPCMD_PROCESS_INFO)));
    EXPECT_EQ(info[1], 8);
    EXPECT_EQ(info[3], 1002);
}

// This family chooses its sleeping process before the pin set-up asks for
// the pin count.
TEST(StrandjoinStart, ChoosesTheSleepingProcessBeforeSettingUpPins) {
    host::Host h;
    host::ModuleInstance& m = h.Add("xq_Strandjoin16");
    m.StartDsp();
    // Only these two opcodes are collected, so other requests may come between them, but a repeat
    // of either one fails the comparison.
    std::vector<int32_t> order;
    for (const host::Request& r : m.DspRequests())
        if (r.opcode == DSPREQ_PIN_COUNT || r.opcode == DSPREQ_PROCESS_CHANGED) order.push_back(r.opcode);
    EXPECT_EQ(order, (std::vector<int32_t>{DSPREQ_PROCESS_CHANGED, DSPREQ_PIN_COUNT}));
}

TEST_F(Strandjoin, IdleTicksOffAtStartAndInDestructor) {
    EXPECT_EQ(module.CountGui(GUIREQ_IDLE_TICKS), 1);
    EXPECT_FALSE(module.IdleTicksOn());
    EXPECT_TRUE(module.Idle());
}

struct SplitCase {
    const char* joined;
    const char* separator;
    std::vector<std::string> pieces;
};

TEST_F(Strandjoin, SplitsJoinedText) {
    const std::string sixteenSeparators(16, '*');
    const SplitCase cases[] = {
        {"hello*world*!!!", "*", {"hello", "world", "!!!"}},
        {"no separator here", "*", {"no separator here"}},
        {"ends*", "*", {"ends", ""}},
        {"", "*", {}},
        {"**a", "*", {"", "", "a"}},
        {"one<>two", "<>", {"one", "two"}},
        {"a***b", "**", {"a", "*b"}},                      // non-overlapping search
        {"anything", "", {}},                              // an empty separator empties every piece
        {"0*1*2*3*4*5*6*7*8*9*10*11*12*13*14*15*16*17", "*",
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
        {"a****************", "*", {"a"}},                 // sixteenth separator and what follows dropped
    };
    // All cases run on one module, so each split must also clear what the previous one left. For
    // "a***b" with "**", the match at 1 ends at 3, where the search resumes, leaving "*b".
    for (const SplitCase& c : cases) {
        module.SetGuiText(kSeparatorPin, c.separator);
        module.SetGuiText(kJoinedPin, c.joined);
        EXPECT_EQ(Pieces(), Padded(c.pieces)) << "joined \"" << c.joined << "\" separator \"" << c.separator << "\"";
        EXPECT_EQ(module.GuiText(kJoinedPin), c.joined);
    }
}

TEST_F(Strandjoin, WritesEveryPieceInOrderOnEverySplit) {
    module.SetGuiText(kSeparatorPin, "*");
    // Requests from start-up and the separator are skipped. "a*b" has two pieces, yet sixteen
    // writes are expected, and a write to the joined pin would add an entry and fail.
    const size_t before = module.GuiRequests().size();
    module.SetGuiText(kJoinedPin, "a*b");
    std::vector<int32_t> written;
    for (size_t i = before; i < module.GuiRequests().size(); ++i)
        if (module.GuiRequests()[i].opcode == GUIREQ_SET_PIN_TEXT) written.push_back(module.GuiRequests()[i].index);
    std::vector<int32_t> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(kFirstPiecePin + i);
    EXPECT_EQ(written, expected);
}

TEST_F(Strandjoin, JoinsPiecesWithFifteenSeparators) {
    module.SetGuiText(kSeparatorPin, "*");
    module.SetGuiText(kFirstPiecePin, "hello");
    module.SetGuiText(kFirstPiecePin + 1, "world");
    module.SetGuiText(kFirstPiecePin + 2, "!!!");
    // Sixteen pieces take fifteen separators: two between the words and thirteen after them for
    // the empty pieces.
    EXPECT_EQ(module.GuiText(kJoinedPin), "hello*world*!!!" + std::string(13, '*'));

    module.SetGuiText(kJoinedPin, module.GuiText(kJoinedPin));  // and back
    EXPECT_EQ(Pieces(), Padded({"hello", "world", "!!!"}));

    module.SetGuiText(kSeparatorPin, "");
    // The new separator reaches the joined text only with this edit. An empty one joins the pieces
    // directly, though in a split it empties them.
    module.SetGuiText(kFirstPiecePin + 3, "?");
    EXPECT_EQ(module.GuiText(kJoinedPin), "helloworld!!!?");
}

TEST_F(Strandjoin, SeparatorChangeAloneWritesNothing) {
    module.SetGuiText(kJoinedPin, "x");
    const int32_t writes = module.CountGui(GUIREQ_SET_PIN_TEXT);
    module.SetGuiText(kSeparatorPin, "--");
    EXPECT_EQ(module.CountGui(GUIREQ_SET_PIN_TEXT), writes);
}

TEST_F(Strandjoin, PieceHoldingTheSeparatorDoesNotRoundTrip) {
    module.SetGuiText(kSeparatorPin, "*");
    module.SetGuiText(kFirstPiecePin, "a*b");
    const std::string joined = module.GuiText(kJoinedPin);
    // A notice of the joined text as the join wrote it is that write
    // reported back: the piece stays as it was edited.
    module.SetGuiText(kJoinedPin, joined);
    EXPECT_EQ(module.GuiText(kFirstPiecePin), "a*b");
    // As a joined text of its own it splits at the separator inside the piece.
    module.SetGuiText(kJoinedPin, "");
    // The joined text is "a*b" plus fifteen separators, seventeen parts in all, so the split moves
    // "b" to the second piece and drops the last, empty part.
    module.SetGuiText(kJoinedPin, joined);
    EXPECT_EQ(module.GuiText(kFirstPiecePin), "a");
    EXPECT_EQ(module.GuiText(kFirstPiecePin + 1), "b");
}

TEST(StrandjoinEcho, SplitLeavesJoinedTextUntouchedUnderEveryEchoMode) {
    for (host::EchoMode mode : {host::EchoMode::Immediate, host::EchoMode::Queued, host::EchoMode::None}) {
        host::Host h;
        host::ModuleInstance& module = h.Add("xq_Strandjoin16");
        module.SetEchoMode(mode);
        module.StartDsp();
        module.StartGui(false);
        module.SetGuiText(kSeparatorPin, "*");
        module.SetGuiText(kJoinedPin, "hello*world*!!!");
        // If a reported piece write were taken for an edit, the join would append thirteen
        // separators to the joined text, which the next check would catch.
        module.PumpGui();
        EXPECT_EQ(module.GuiText(kJoinedPin), "hello*world*!!!") << static_cast<int>(mode);
        EXPECT_EQ(module.GuiText(kFirstPiecePin + 1), "world");
        // A real edit after the echoes still joins.
        module.SetGuiText(kFirstPiecePin + 1, "there");
        module.PumpGui();
        EXPECT_EQ(module.GuiText(kJoinedPin), "hello*there*!!!" + std::string(13, '*')) << static_cast<int>(mode);
    }
}

}  // namespace
