// The constexpr pin table: what the describe call answers from it, the slot
// numbers it derives, the check of members against data types, a table
// whose run lengths and rows come from a template parameter, and a run
// split over two rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "se_item_list.h"
#include "se_module.h"

namespace {

// Reports 64 slots, more than the eight DSP-side pins of Plain, so pin set-up leaves spare slots
// for the slot test to look at. Other requests get 0.
intptr_t PinCountCallback(void*, int32_t opcode, int32_t, int32_t, void*, float) {
    return opcode == DSPREQ_PIN_COUNT ? 64 : 0;
}

class Plain : public SEModule<Plain> {
public:
    Plain() : SEModule(&PinCountCallback, 0) {}

    // The type of each member has to match the data type of the row that binds it: int16_t for the
    // choice, bool for the switch, an array of three floats for the run of three levels.
    float* m_in = nullptr;
    int16_t m_mode = 0;
    float m_level[3] = {};
    bool m_on = false;
    char m_text[16] = {};
    int32_t m_shared = 0;

    // Eight rows give eleven pins, because a run takes one index per element: In is 0, Colour 1,
    // Mode 2, Level 3 to 5, Name 6 and 7, On 8, Shared 9, Text 10. A new row or another run length
    // shifts the later indices that the tests below spell out.
    static constexpr SEPinRow<Plain> kPinTable[] = {
        {"In", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0, SEBind<&Plain::m_in>},
        {"Colour", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION},
        {"Mode", DR_SETTING, DT_CHOICE, "1", "A,B", IO_HOST_FLAG_4000, SEBind<&Plain::m_mode>},
        {"Level %0.0f", DR_INPUT, DT_FLOAT32, nullptr, "10,0,10,0", 0, SEBind<&Plain::m_level>, 3, SERunLabel::Numbered},
        {"Name %3.0f", DR_SETTING, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION, {}, 2, SERunLabel::Numbered},
        {"On", DR_INPUT, DT_SWITCH, nullptr, nullptr, 0, SEBind<&Plain::m_on>},
        {"Shared", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION | IO_UI_AND_DSP,
         SEBind<&Plain::m_shared>},
        {"Text", DR_OUT, DT_STRING, nullptr, nullptr, 0, SEBind<&Plain::m_text>},
    };
};

struct Described {
    bool ok;
    SEPinProperties p;
};

Described Describe(SEModule_base& module, int32_t index) {
    Described d;
    // Zeroed first, so a field that QueryPin leaves alone reads as null or 0 instead of an
    // indeterminate value.
    std::memset(&d.p, 0, sizeof d.p);
    d.ok = module.QueryPin(index, &d.p);
    return d;
}

// A std::string cannot be built from null, so null gets a marker text. Two nulls then compare
// equal, while null and an empty text still differ.
std::string Text(const char* text) { return text ? text : "(none)"; }

TEST(PinTable, DescribesEveryRowInOrderWithItsMember) {
    Plain m;
    // Runs are checked at their first and last pin, so pin 4 is left out. "Name   1" has three
    // spaces: one from the label and two from %3.0f, which pads the number to three characters.
    struct Case {
        int32_t index;
        const char* label;
        int32_t direction, datatype;
        const char* initial;
        const char* extra;
        int32_t flags;
        void* variable;
    } cases[] = {
        {0, "In", DR_INPUT, DT_FSAMPLE, "0", nullptr, 0, &m.m_in},
        {1, "Colour", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION, nullptr},
        {2, "Mode", DR_SETTING, DT_CHOICE, "1", "A,B", IO_HOST_FLAG_4000, &m.m_mode},
        {3, "Level 1", DR_INPUT, DT_FLOAT32, nullptr, "10,0,10,0", 0, &m.m_level[0]},
        {5, "Level 3", DR_INPUT, DT_FLOAT32, nullptr, "10,0,10,0", 0, &m.m_level[2]},
        {6, "Name   1", DR_SETTING, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION, nullptr},
        {7, "Name   2", DR_SETTING, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION, nullptr},
        {8, "On", DR_INPUT, DT_SWITCH, nullptr, nullptr, 0, &m.m_on},
        {9, "Shared", DR_INPUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION | IO_UI_AND_DSP, &m.m_shared},
        {10, "Text", DR_OUT, DT_STRING, nullptr, nullptr, 0, m.m_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Described d = Describe(m, c.index);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(Text(d.p.label), c.label);
        EXPECT_EQ(d.p.direction, c.direction);
        EXPECT_EQ(d.p.datatype, c.datatype);
        EXPECT_EQ(Text(d.p.initialText), Text(c.initial));
        EXPECT_EQ(Text(d.p.extraText), Text(c.extra));
        EXPECT_EQ(d.p.flags, c.flags);
        // Compares addresses, so a pin in a run must name its own element: pin 5 is element 5 - 3
        // = 2 of m_level. Rows without a binding, such as Colour, give null.
        EXPECT_EQ(d.p.variable, c.variable);
        EXPECT_EQ(d.p.reserved, 0);
    }
    EXPECT_FALSE(Describe(m, 11).ok);
    EXPECT_FALSE(Describe(m, -1).ok);
    EXPECT_EQ(Plain::PinCount(), 11);
}

TEST(PinTable, SlotsCountOnlyDspSidePins) {
    // A slot is the pin index less the GUI-only pins before it. On is pin 8 and follows Colour and
    // two Name pins, so its slot is 8 - 3 = 5. Shared also carries IO_UI_COMMUNICATION, but
    // IO_UI_AND_DSP keeps it on the DSP side and it takes slot 6.
    static_assert(Plain::SlotOf(0) == 0, "In");
    static_assert(Plain::SlotOf(1) == -1, "a GUI pin has no slot");
    static_assert(Plain::SlotOf(2) == 1 && Plain::SlotOf(3) == 2 && Plain::SlotOf(5) == 4, "Mode, Levels");
    static_assert(Plain::SlotOf(6) == -1 && Plain::SlotOf(7) == -1, "GUI run");
    static_assert(Plain::SlotOf(8) == 5 && Plain::SlotOf(9) == 6 && Plain::SlotOf(10) == 7, "On, Shared, Text");
    static_assert(Plain::SlotOf(11) == -1 && Plain::SlotOf(-1) == -1, "no pin");
    // Pin set-up agrees: each slot is bound to its pin's member.
    Plain m;
    // Creates and binds the pins, so it has to come before PinAt.
    m.OnStart();
    // Pins 1, 6 and 7 are missing because their slot is -1 and they have no SEPin to look at.
    const int32_t pins[] = {0, 2, 3, 4, 5, 8, 9, 10};
    for (int32_t pin : pins) {
        SCOPED_TRACE(pin);
        const int32_t slot = Plain::SlotOf(pin);
        ASSERT_NE(m.PinAt(slot), nullptr);
        EXPECT_EQ(m.PinAt(slot)->Variable(), Describe(m, pin).p.variable);
    }
    // The callback reported 64 slots and the table fills 0 to 7, so slot 8 exists but stays
    // unbound.
    EXPECT_FALSE(m.PinAt(8)->IsBound());
}

// One table for every build: run lengths, optional rows and list texts
// follow the parameter, as in a bank built with 32, 8 or 1 presets.
constexpr char kOff[] = "OFF=-1";

template <int32_t Presets>
class Bank : public SEModule<Bank<Presets>> {
public:
    Bank() : SEModule<Bank>(nullptr, 0) {}

    // Sized by the same parameter as the run that binds it, so the run fits its array for any
    // number of presets.
    const char* m_presetTexts[Presets] = {};
    int16_t m_preset = 0;
    float* m_outs[4] = {};

    // With 8 presets the pins are ES 0 to 7, User Preset 8, Level outputs 9 to 12, Copy From
    // Preset# 13, GUI levels 14 to 17 and names 18 to 25. With 1 preset both optional rows take no
    // index at all, which leaves ES 0, outputs 1 to 4, GUI levels 5 to 8 and the name at 9.
    static constexpr SEPinRow<Bank> kPinTable[] = {
        {"ES", DR_INPUT, DT_STRING, nullptr, nullptr, IO_UI_AND_DSP | IO_UI_COMMUNICATION | IO_PRIVATE,
         SEBind<&Bank::m_presetTexts>, Presets},
        SEPinRowIf<Bank>(Presets > 1, {"User Preset", DR_INPUT, DT_CHOICE, "0", NumberItemListText<1, Presets>(), 0,
                                       SEBind<&Bank::m_preset>}),
        {"Level %0.0f", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0, SEBind<&Bank::m_outs>, 4, SERunLabel::Numbered},
        SEPinRowIf<Bank>(Presets > 1, {"Copy From Preset#", DR_INPUT, DT_CHOICE, nullptr,
                                       NumberItemListText<1, Presets, kOff>(), IO_UI_COMMUNICATION}),
        {"Level %0.0f", DR_INPUT, DT_FLOAT32, nullptr, nullptr, IO_UI_COMMUNICATION, {}, 4, SERunLabel::Numbered},
        {"Preset %0.0f Name", DR_SETTING, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION, {}, Presets,
         SERunLabel::Numbered},
    };
};

TEST(PinTable, ABuildParameterSetsRunLengthsListsAndLeavesRowsOut) {
    static_assert(Bank<32>::PinCount() == 74 && Bank<32>::SlotOf(33) == 33 && Bank<32>::SlotOf(37) == -1, "x32");
    static_assert(Bank<8>::PinCount() == 26 && Bank<8>::SlotOf(12) == 12, "x8");
    static_assert(Bank<1>::PinCount() == 10 && Bank<1>::SlotOf(1) == 1 && Bank<1>::SlotOf(5) == -1, "x1");
    Bank<8> eight;
    // Compares pointers, not characters: without SERunLabel::Numbered the pin gets the table's own
    // label.
    EXPECT_EQ(Describe(eight, 7).p.label, Bank<8>::kPinTable[0].label);  // the same text for every preset
    EXPECT_EQ(Describe(eight, 7).p.variable, &eight.m_presetTexts[7]);
    EXPECT_EQ(Text(Describe(eight, 8).p.label), "User Preset");
    EXPECT_EQ(Text(Describe(eight, 8).p.extraText), "1,2,3,4,5,6,7,8");
    EXPECT_EQ(Text(Describe(eight, 12).p.label), "Level 4");
    EXPECT_EQ(Describe(eight, 12).p.variable, &eight.m_outs[3]);
    EXPECT_EQ(Text(Describe(eight, 13).p.extraText), "OFF=-1,1,2,3,4,5,6,7,8");
    // Numbering starts again at 1 in each row, so pin 17, the last of the GUI run, has the same
    // label as output pin 12.
    EXPECT_EQ(Text(Describe(eight, 17).p.label), "Level 4");
    EXPECT_EQ(Describe(eight, 17).p.flags, IO_UI_COMMUNICATION);
    Bank<1> one;
    EXPECT_EQ(Text(Describe(one, 0).p.label), "ES");
    EXPECT_EQ(Text(Describe(one, 1).p.label), "Level 1");
    EXPECT_EQ(Describe(one, 1).p.variable, &one.m_outs[0]);
    EXPECT_EQ(Text(Describe(one, 5).p.label), "Level 1");
    // The GUI levels have an empty binding, so the pin has no variable even though m_outs also has
    // four elements.
    EXPECT_EQ(Describe(one, 5).p.variable, nullptr);
    EXPECT_EQ(Text(Describe(eight, 25).p.label), "Preset 8 Name");
    EXPECT_EQ(Text(Describe(one, 9).p.label), "Preset 1 Name");  // numbered in a run of one too
    EXPECT_FALSE(Describe(one, 10).ok);
}

// A run whose first pin has a label of its own: two rows on one array, the
// second going on from element 1 and numbering its labels on from 2.
class Shifts : public SEModule<Shifts> {
public:
    Shifts() : SEModule(nullptr, 0) {}

    float* m_shift[4] = {};

    // The first row binds the whole array but has the default run length of one, so it takes
    // element 0 only. The last value of the second row is its first element: pins 1 to 3 get
    // elements 1 to 3 and the labels 2 to 4.
    static constexpr SEPinRow<Shifts> kPinTable[] = {
        {"1: Shift (Beats)", DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0, SEBind<&Shifts::m_shift>},
        {"%0.0f: Shift", DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0, SEBind<&Shifts::m_shift>, 3, SERunLabel::Numbered,
         1},
    };
};

TEST(PinTable, ARowGoesOnWithAnArrayAnotherRowBegan) {
    Shifts m;
    EXPECT_EQ(Text(Describe(m, 0).p.label), "1: Shift (Beats)");
    EXPECT_EQ(Describe(m, 0).p.variable, &m.m_shift[0]);
    for (int32_t pin = 1; pin < 4; ++pin) {
        SCOPED_TRACE(pin);
        EXPECT_EQ(Text(Describe(m, pin).p.label), std::to_string(pin + 1) + ": Shift");
        EXPECT_EQ(Describe(m, pin).p.variable, &m.m_shift[pin]);
    }
    EXPECT_FALSE(Describe(m, 4).ok);
    static_assert(Shifts::PinCount() == 4 && Shifts::SlotOf(3) == 3, "four pins, all DSP-side");
}

// Members of the wrong type, or a run longer than its array, fail the check at compile time.
struct Wrong {
    int32_t m_int = 0;
    float m_two[2] = {};
    static constexpr SEPinRow<Wrong> kChoiceOnInt[] = {{"C", DR_INPUT, DT_CHOICE, nullptr, nullptr, 0, SEBind<&Wrong::m_int>}};
    static constexpr SEPinRow<Wrong> kRunTooLong[] = {{"L", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0, SEBind<&Wrong::m_two>, 3}};
    // The run length of 2 fits the array by itself; it is the start at element 1 that needs 1 + 2
    // = 3 elements.
    static constexpr SEPinRow<Wrong> kGoesOnPastTheEnd[] = {
        {"L", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0, SEBind<&Wrong::m_two>, 2, SERunLabel::Same, 1}};
    static constexpr SEPinRow<Wrong> kScalarGoesOn[] = {
        {"I", DR_INPUT, DT_INT32, nullptr, nullptr, 0, SEBind<&Wrong::m_int>, 1, SERunLabel::Same, 1}};
    static constexpr SEPinRow<Wrong> kRight[] = {{"I", DR_INPUT, DT_INT32, nullptr, nullptr, 0, SEBind<&Wrong::m_int>},
                                                 {"L", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0, SEBind<&Wrong::m_two>, 2}};
};
static_assert(!SEPinTableIsValid(Wrong::kChoiceOnInt), "a choice needs an int16 member");
static_assert(!SEPinTableIsValid(Wrong::kRunTooLong), "three pins on two elements");
static_assert(!SEPinTableIsValid(Wrong::kGoesOnPastTheEnd), "two pins from element 1 of two");
static_assert(!SEPinTableIsValid(Wrong::kScalarGoesOn), "a scalar has no element 1");
// Two tables that must pass, so that a check which refuses everything would fail here. The plain
// table also has rows without a member, which are valid.
static_assert(SEPinTableIsValid(Wrong::kRight), "int32 and a run of two floats");
static_assert(SEPinTableIsValid(Plain::kPinTable), "the plain table");

}  // namespace
