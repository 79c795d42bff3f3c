// The GUI base object: commands to operations, the shared pin reference, the
// pin accessors' requests, own writes reported back, shutdown; and the host's
// GUI side (pin store, echo modes, shared pins, panel, capture, idle ticks).
#include <gtest/gtest.h>

#include <string>

#include <cstring>

#include "host.h"
#include "probe_support.h"

namespace {

using probe::ActGui;
using probe::Call;
using probe::Calls;
using probe::Word;

// Copies the four bytes unchanged, so an integer flag word can travel in the float argument of a
// GUI command. 0xC becomes the float with those bits, not 12.0f; a numeric cast would lose the
// flags.
float FloatOfBits(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The framework's requests of the GUI object, without the probe's reports.
std::vector<host::Request> GuiFrameworkRequests(const host::ModuleInstance& m) {
    return probe::FrameworkRequests(m.GuiRequests());
}

// Each row sends one command and reads back what the probe recorded: the operation it was called
// with and its arguments as 32-bit words.
TEST(GuiCommands, EachReachesItsOperation) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.CreateGui();
    SEDrawArea area{50, 60};
    int payload = 0;
    // The arguments are not in the order of the command's own fields. For GUICMD_DSP_MESSAGE the
    // value comes first: index 2 and value 5 arrive as 5, 2, pointer. The pointer commands give
    // area, flags, then index and value as the two coordinates. A start counts as restored for
    // index 1 alone, so index 2 arrives as 0.
    const struct {
        int32_t opcode, index, value;
        void* pointer;
        int32_t floatBits;
        int32_t op;
        std::vector<int32_t> args;
    } cases[] = {
        {GUICMD_START, 1, 0, nullptr, 0, PROBE_GUI_START, {1}},
        {GUICMD_START, 0, 0, nullptr, 0, PROBE_GUI_START, {0}},
        {GUICMD_START, 2, 0, nullptr, 0, PROBE_GUI_START, {0}},
        {GUICMD_DRAW, 0x1234, 0, &area, 0, PROBE_DRAW, {0x1234, Word(&area)}},
        {GUICMD_POINTER_DOWN, 15, 40, &area, 0xC, PROBE_POINTER_DOWN, {Word(&area), 0xC, 15, 40}},
        {GUICMD_POINTER_UP, -3, 7, &area, KEY_SHIFT_FLAG, PROBE_POINTER_UP, {Word(&area), KEY_SHIFT_FLAG, -3, 7}},
        {GUICMD_POINTER_MOVE, 1, 2, &area, 0x13, PROBE_POINTER_MOVE, {Word(&area), 0x13, 1, 2}},
        {GUICMD_DSP_MESSAGE, 2, 5, &payload, 0, PROBE_DSP_MESSAGE, {5, 2, Word(&payload)}},
        {GUICMD_NOTICE_8, 0, 0, &payload, 0, PROBE_NOTICE_8, {Word(&payload)}},
        {GUICMD_NOTICE_9, 0, 0, &payload, 0, PROBE_NOTICE_9, {Word(&payload)}},
        {GUICMD_IDLE, 0, 0, nullptr, 0, PROBE_IDLE, {}},
        {GUICMD_LINK_NOTICE_11, 3, 0, nullptr, 0, PROBE_LINK_11, {3}},
        {GUICMD_LINK_NOTICE_12, 4, 0, nullptr, 0, PROBE_LINK_12, {4}},
    };
    for (const auto& c : cases) {
        // Records pile up until cleared, so without this the count of one call below would include
        // the earlier rows.
        m.ClearRecords();
        EXPECT_EQ(m.GuiCommand(c.opcode, c.index, c.value, c.pointer, FloatOfBits(c.floatBits)), 0) << c.opcode;
        const std::vector<Call> calls = Calls(m.GuiRequests());
        ASSERT_EQ(calls.size(), 1u) << c.opcode;
        EXPECT_EQ(calls[0].op, c.op);
        EXPECT_EQ(calls[0].args, c.args) << c.opcode;
    }
    // Opcodes without an operation answer 0 and leave no request of either kind behind, neither a
    // probe report nor a framework request.
    for (int32_t opcode : {13, 14, 20, -1}) {
        m.ClearRecords();
        EXPECT_EQ(m.GuiCommand(opcode, 1, 2, &area, 3.0f), 0) << opcode;
        EXPECT_TRUE(m.GuiRequests().empty()) << opcode;
    }
}

TEST(GuiCommands, PinChangedHandsARecordOfItsOwn) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.CreateGui();
    ProbeIo pins;
    pins.a = pins.b = 1;
    // Fetches the address of the shared pin record first, so it can be compared with the address
    // handed to the change handler below.
    void* shared = ActGui(m, ACT_PINREF, 0, pins).words[0];
    m.ClearRecords();
    m.GuiCommand(GUICMD_PIN_CHANGED, 7);
    const std::vector<Call> calls = Calls(m.GuiRequests(), PROBE_PIN_CHANGED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Arg(0), 7);
    EXPECT_EQ(calls[0].Arg(1), 1);  // owner: the object itself
    // The handler gets a record separate from the shared one, so a pin lookup made inside the
    // handler does not overwrite the record it was given.
    EXPECT_NE(calls[0].Arg(2), Word(shared));
}

TEST(GuiCommands, HostPassesKeyFlagsAsRawBits) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.StartGui();
    m.ClearRecords();
    // Both flags together arrive as 0xC and control alone as 0x8, while the PointerUp call without
    // flags arrives as 0. The words must match exactly, which fails if the flags are converted to
    // a float by value on the way.
    m.PointerDown(15, 40, KEY_SHIFT_FLAG | KEY_CONTROL_FLAG);
    m.PointerMove(16, 41, KEY_CONTROL_FLAG);
    m.PointerUp(17, 42);
    const std::vector<Call> calls = Calls(m.GuiRequests());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, (std::vector<int32_t>{Word(&m.DrawArea()), 0xC, 15, 40}));
    EXPECT_EQ(calls[1].args, (std::vector<int32_t>{Word(&m.DrawArea()), 0x8, 16, 41}));
    EXPECT_EQ(calls[2].args, (std::vector<int32_t>{Word(&m.DrawArea()), 0, 17, 42}));
}

TEST(GuiCommands, StartAsRestoredOrNew) {
    for (bool restored : {true, false}) {
        // Each pass has its own host and module, so the single start report belongs to this pass.
        host::Host h;
        host::ModuleInstance& m = h.Add("tp_probe");
        m.StartGui(restored);
        const std::vector<Call> calls = Calls(m.GuiRequests(), PROBE_GUI_START);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Arg(0), restored ? 1 : 0);
    }
}

TEST(GuiCommands, IdleDefaultsToZero) {
    host::Host h;
    host::ModuleInstance& plain = h.Add("tp_plain");
    plain.StartGui();
    EXPECT_FALSE(plain.Idle());
    host::ModuleInstance& m = h.Add("tp_probe");
    m.StartGui();
    EXPECT_FALSE(m.Idle());  // the base's answer
    // Sets the answer the probe gives from now on. The check before it had to come first to see
    // the base's answer.
    ActGui(m, ACT_IDLE_RESULT, 1);
    EXPECT_TRUE(m.Idle());
}

TEST(GuiCommands, ShutdownReturnsOneAndTheObjectIsGone) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.StartGui();
    // The count of live GUI objects comes from the module library, so it can still be asked after
    // the object itself is gone.
    EXPECT_EQ(probe::Identity(m).liveGui, 1);
    m.ClearRecords();
    // Shutdown is the one command here that answers 1; the others in these tests answer 0.
    EXPECT_EQ(m.GuiCommand(GUICMD_SHUTDOWN), 1);  // ASan reports any later use of the object
    EXPECT_EQ(m.Gui(), nullptr);
    EXPECT_EQ(probe::Identity(m).liveGui, 0);
    // The report was recorded on the host's side while the object still existed, so reading it now
    // does not touch the object.
    const std::vector<Call> calls = Calls(m.GuiRequests());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, PROBE_GUI_SHUTDOWN);
}

TEST(GuiPinRef, OneRecordSharedByTheLibrary) {
    host::Host h;
    host::ModuleInstance& a = h.Add("tp_probe");
    host::ModuleInstance& b = h.Add("tp_probe");
    a.CreateGui();
    b.CreateGui();
    ProbeIo pins;
    pins.a = 3;
    pins.b = 5;
    // Two pin lookups give the same address, and the record then holds pin 5, the later of 3 and
    // 5. Whoever keeps the first reference sees it change with the next lookup.
    const ProbeIo fromA = ActGui(a, ACT_PINREF, 0, pins);
    EXPECT_EQ(fromA.words[0], fromA.words[1]);
    EXPECT_EQ(fromA.result, 5);
    EXPECT_EQ(fromA.words[2], ActGui(a, ACT_GUI_IDENTITY).identity.object);
    const ProbeIo fromB = ActGui(b, ACT_PINREF, 0, pins);
    // The second object gets the same address too, but the owner in the record is now b. A
    // reference taken through one object therefore does not survive a lookup through another.
    EXPECT_EQ(fromB.words[0], fromA.words[0]);
    EXPECT_EQ(fromB.words[2], ActGui(b, ACT_GUI_IDENTITY).identity.object);
}

// ---- accessors

class GuiPins : public ::testing::Test {
protected:
    // Must be declared before m, whose initializer calls h.Add; members are initialized in order
    // of declaration. googletest builds a new fixture for each test, so pin values and echo
    // settings do not carry over.
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_GUI);
    // Starts the GUI side only. Tests that need the DSP side call StartDsp themselves.
    void SetUp() override { m.StartGui(); }
    // Returns the one framework request with this opcode since the last ClearRecords. None or
    // several fail the test, but an empty record is returned for none, so the caller's checks
    // still run without indexing an empty vector.
    host::Request Only(int32_t opcode) {
        std::vector<host::Request> found;
        for (const host::Request& r : GuiFrameworkRequests(m))
            if (r.opcode == opcode) found.push_back(r);
        EXPECT_EQ(found.size(), 1u) << opcode;
        return found.empty() ? host::Request{} : found[0];
    }
};

// Reads the pins twice, from the host's store and through the module's own accessors, so a wrong
// default and a wrong accessor can be told apart.
TEST_F(GuiPins, StartFromTheInitialTexts) {
    EXPECT_EQ(m.GuiInt(GP_INT), -1);
    EXPECT_EQ(m.GuiFloat(GP_FLOAT), 2.5f);
    EXPECT_EQ(m.GuiInt(GP_SWITCH), 1);
    EXPECT_EQ(m.GuiInt(GP_CHOICE), 2);
    EXPECT_EQ(m.GuiText(GP_TEXT), "abc");
    EXPECT_EQ(ActGui(m, ACT_READ_INT, GP_INT).result, -1);
    EXPECT_EQ(ActGui(m, ACT_READ_FLOAT, GP_FLOAT).number, 2.5f);
    EXPECT_EQ(ActGui(m, ACT_READ_INT, GP_CHOICE).result, 2);
    EXPECT_STREQ(ActGui(m, ACT_READ_GUI_TEXT, GP_TEXT).text, "abc");
}

TEST_F(GuiPins, WritesSendValueOrFloat) {
    m.ClearRecords();
    ProbeIo io;
    io.f = 2.5f;
    ActGui(m, ACT_WRITE_FLOAT, GP_FLOAT, io);
    // A write fills either the integer or the float field of the request and leaves the other 0.
    // The host must therefore pick the field by the pin's type.
    host::Request r = Only(GUIREQ_SET_PIN_VALUE);
    EXPECT_EQ(r.index, GP_FLOAT);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.number, 2.5f);
    m.ClearRecords();
    io.a = 3;
    ActGui(m, ACT_WRITE_INT, GP_INT, io);
    r = Only(GUIREQ_SET_PIN_VALUE);
    EXPECT_EQ(r.index, GP_INT);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(r.number, 0.0f);
    EXPECT_EQ(m.GuiInt(GP_INT), 3);
    EXPECT_EQ(m.GuiFloat(GP_FLOAT), 2.5f);
    // The pin is written with 5 and read as 1: a switch is reduced to a truth value.
    io.a = 5;
    ActGui(m, ACT_WRITE_INT, GP_SWITCH, io);
    EXPECT_EQ(ActGui(m, ACT_READ_INT, GP_SWITCH).result, 1);  // a switch reads 0 or 1
}

TEST_F(GuiPins, ReadsAskForTheValueCell) {
    m.ClearRecords();
    // -0.125 is a power of two and exact in binary, so the comparison needs no tolerance.
    m.SetGuiFloat(GP_FLOAT, -0.125f, false);
    EXPECT_EQ(ActGui(m, ACT_READ_FLOAT, GP_FLOAT).number, -0.125f);
    const host::Request r = Only(GUIREQ_GET_PIN_VALUE);
    EXPECT_EQ(r.index, GP_FLOAT);
    // The value comes back through memory whose address the request carries, not as the request's
    // result.
    EXPECT_NE(r.pointer, 0);
}

TEST_F(GuiPins, TextsKeepEveryByte) {
    std::string bytes;
    // Bytes 1 to 0x80, leaving out 0, which would end the C string. 0x80 alone is not valid UTF-8,
    // so it shows that narrow text is passed on without being decoded.
    for (int c = 1; c <= 0x80; ++c) bytes += static_cast<char>(c);
    ProbeIo io;
    io.p = bytes.c_str();
    m.ClearRecords();
    ActGui(m, ACT_WRITE_GUI_TEXT, GP_TEXT, io);
    // The request carries the caller's own pointer, not a copy made by the framework, so the text
    // has to stay alive for the whole call.
    EXPECT_EQ(Only(GUIREQ_SET_PIN_TEXT).pointer, reinterpret_cast<intptr_t>(bytes.c_str()));
    EXPECT_EQ(m.GuiText(GP_TEXT), bytes);
    const ProbeIo read = ActGui(m, ACT_READ_GUI_TEXT, GP_TEXT);
    EXPECT_EQ(std::string(read.text), bytes);
}

TEST_F(GuiPins, WideTextInTwoSteps) {
    // The literal is split before the last letter because a hex escape takes in every hex digit
    // that follows, and e is one.
    m.SetGuiText(GP_TEXT, "Gr\xC3\xB6\xC3\x9F" "e", false);
    m.ClearRecords();
    const ProbeIo io = ActGui(m, ACT_READ_WIDE, GP_TEXT);
    EXPECT_EQ(std::u16string(io.wide), u"Gr\u00F6\u00DFe");
    std::vector<host::Request> asked;
    for (const host::Request& r : GuiFrameworkRequests(m))
        if (r.opcode == GUIREQ_GET_PIN_TEXT_WIDE) asked.push_back(r);
    // The first request has no buffer and a size of 0 and asks for the length; the second passes a
    // buffer of that size. The size counts UTF-16 units, not the UTF-8 bytes the pin was set with.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].index, GP_TEXT);
    EXPECT_EQ(asked[0].value, 0);
    EXPECT_EQ(asked[0].pointer, 0);
    EXPECT_EQ(asked[1].index, GP_TEXT);
    EXPECT_EQ(asked[1].value, 6);  // five units and the terminating zero
    EXPECT_NE(asked[1].pointer, 0);
}

// Bytes that are not UTF-8 read as one replacement character each, the
// platform codec's one rule.
TEST_F(GuiPins, WideTextOfBytesThatAreNotUtf8) {
    // 0xE9 announces a three-byte sequence, but z cannot continue it, so z is kept as a letter of
    // its own. 0xC3 at the end lacks its second byte. Each gives one U+FFFD, four units in all.
    m.SetGuiText(GP_TEXT, "a\xE9z\xC3", false);
    const ProbeIo io = ActGui(m, ACT_READ_WIDE, GP_TEXT);
    EXPECT_EQ(std::u16string(io.wide), u"a\uFFFDz\uFFFD");
}

TEST_F(GuiPins, ConnectionAsTheHostReportsIt) {
    EXPECT_EQ(ActGui(m, ACT_GUI_CONNECTED, GP_INT).result, 1);
    m.SetGuiConnected(GP_INT, false);
    m.ClearRecords();
    // The accessor asks the host again at each call instead of keeping the first answer, so a pin
    // disconnected while the GUI runs is seen at once.
    EXPECT_EQ(ActGui(m, ACT_GUI_CONNECTED, GP_INT).result, 0);
    EXPECT_EQ(Only(GUIREQ_PIN_CONNECTED).index, GP_INT);
}

// ---- own writes reported back

std::vector<int32_t> Ops(const std::vector<Call>& calls) {
    std::vector<int32_t> ops;
    // Arg(3) is 1 when the handler ignored the change, giving -1 - 1 = -2, and 0 when it handled
    // it, giving -1. Folding it into one number lets a whole sequence be compared as a plain list.
    for (const Call& call : calls) ops.push_back(call.op == PROBE_PIN_CHANGED ? -call.Arg(3) - 1 : call.op);
    return ops;  // a pin change shows as -2 when ignored, -1 when handled
}

TEST_F(GuiPins, AnEchoInsideTheWriteReachesTheGuardedHandler) {
    m.ClearRecords();
    ProbeIo io;
    io.a = 9;
    ActGui(m, ACT_GUARDED_WRITE_INT, GP_INT, io);
    // No echo mode is set here, and the host then reports the write before the write call returns.
    // The report falls between begin and end, while the guard is still up, so the handler ignores
    // it.
    EXPECT_EQ(Ops(Calls(m.GuiRequests())), (std::vector<int32_t>{PROBE_WRITE_BEGIN, -2, PROBE_WRITE_END}));
    EXPECT_EQ(m.GuiInt(GP_INT), 9);
}

TEST_F(GuiPins, QueuedEchoArrivesWhenPumped) {
    m.SetEchoMode(host::EchoMode::Queued);
    m.ClearRecords();
    ProbeIo io;
    io.a = 9;
    ActGui(m, ACT_GUARDED_WRITE_INT, GP_INT, io);
    // Nothing has been reported yet: the write is complete and its guard is down before the echo
    // is delivered.
    EXPECT_EQ(Ops(Calls(m.GuiRequests())), (std::vector<int32_t>{PROBE_WRITE_BEGIN, PROBE_WRITE_END}));
    m.PumpGui();
    // The records were not cleared, so the list goes on from before. The echo now meets a handler
    // without a guard and is handled like a change from outside: a guard around the write does not
    // cover a queued echo.
    EXPECT_EQ(Ops(Calls(m.GuiRequests())), (std::vector<int32_t>{PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1}));
}

TEST_F(GuiPins, NoEcho) {
    m.SetEchoMode(host::EchoMode::None);
    m.ClearRecords();
    ProbeIo io;
    io.a = 9;
    ActGui(m, ACT_GUARDED_WRITE_INT, GP_INT, io);
    // Pumping shows that the echo was not merely queued. The value is still stored, so only the
    // report is left out.
    m.PumpGui();
    EXPECT_EQ(Ops(Calls(m.GuiRequests())), (std::vector<int32_t>{PROBE_WRITE_BEGIN, PROBE_WRITE_END}));
    EXPECT_EQ(m.GuiInt(GP_INT), 9);
}

TEST_F(GuiPins, LateEchoArrivesAsSoonAsTheCallReturns) {
    m.SetEchoMode(host::EchoMode::Late);
    m.ClearRecords();
    ProbeIo io;
    io.a = 9;
    ActGui(m, ACT_GUARDED_WRITE_INT, GP_INT, io);
    // The echo comes without a pump, but after the write has ended, so as with a queued echo the
    // guard no longer holds it back.
    EXPECT_EQ(Ops(Calls(m.GuiRequests())), (std::vector<int32_t>{PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1}));
}

// A write made while a report is handled is reported after that handler
// returns, never inside it; with Immediate it is reported inside.
TEST_F(GuiPins, WritesWhileDeliveringAreQueuedBehind) {
    // One plain write and two writes made by the handler give three reports in each mode. Late and
    // Queued finish each begin and end pair before the next report. Immediate nests them: the
    // second write begins inside the report of the first, so both ends come last. The reports
    // inside are -1 and not -2, since these answers are written without the guard.
    const struct {
        host::EchoMode mode;
        std::vector<int32_t> ops;
    } cases[] = {
        {host::EchoMode::Late,
         {-1, PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1, PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1}},
        {host::EchoMode::Queued,
         {-1, PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1, PROBE_WRITE_BEGIN, PROBE_WRITE_END, -1}},
        {host::EchoMode::Immediate,
         {-1, PROBE_WRITE_BEGIN, -1, PROBE_WRITE_BEGIN, -1, PROBE_WRITE_END, PROBE_WRITE_END}},
    };
    for (const auto& c : cases) {
        m.SetEchoMode(c.mode);
        ProbeIo io;
        io.a = 2;
        // Tells the handler to answer the next two reports with a write of its own. This comes
        // before ClearRecords so that only the write below and what follows from it are recorded.
        ActGui(m, ACT_ANSWER_NOTICES, GP_INT, io);
        m.ClearRecords();
        // EchoesDelivered keeps counting across the modes, so only the difference belongs to this
        // one.
        const int32_t before = m.EchoesDelivered();
        io.a = 9;
        ActGui(m, ACT_WRITE_INT, GP_INT, io);
        // Needed for Queued, where nothing is delivered until the pump; the other modes run the
        // same steps.
        m.PumpGui();
        EXPECT_EQ(Ops(Calls(m.GuiRequests())), c.ops) << static_cast<int>(c.mode);
        EXPECT_EQ(m.EchoesDelivered() - before, 3) << static_cast<int>(c.mode);
        EXPECT_EQ(m.GuiInt(GP_INT), 0);
    }
}

// Two writes of one pin are two reports, also when the second leaves the
// value as it was; a host told to report changes only drops that one.
TEST_F(GuiPins, EveryWriteIsReportedUnlessOnlyChangesAre) {
    for (bool unchanged : {true, false}) {
        for (host::EchoMode mode : {host::EchoMode::Late, host::EchoMode::Queued, host::EchoMode::Immediate}) {
            m.SetEchoMode(mode);
            m.SetEchoUnchanged(unchanged);
            // The pins are put back for every combination. Otherwise the first write of 5 would
            // meet the 5 left by the previous pass and be dropped when only changes are reported.
            m.SetGuiInt(GP_INT, 0, false);
            m.SetGuiText(GP_TEXT, "", false);
            m.ClearRecords();
            ProbeIo io;
            io.a = 5;
            ActGui(m, ACT_WRITE_INT, GP_INT, io);
            // Writes 5 over 5. With unchanged writes reported, the four writes give four reports;
            // without them, this one and the second text write drop out and two remain.
            ActGui(m, ACT_WRITE_INT, GP_INT, io);
            io.p = "t";
            ActGui(m, ACT_WRITE_GUI_TEXT, GP_TEXT, io);
            ActGui(m, ACT_WRITE_GUI_TEXT, GP_TEXT, io);
            m.PumpGui();
            const std::vector<Call> notices = Calls(m.GuiRequests(), PROBE_PIN_CHANGED);
            std::vector<int32_t> pins;
            for (const Call& call : notices) pins.push_back(call.Arg(0));
            const std::vector<int32_t> expected =
                unchanged ? std::vector<int32_t>{GP_INT, GP_INT, GP_TEXT, GP_TEXT} : std::vector<int32_t>{GP_INT, GP_TEXT};
            EXPECT_EQ(pins, expected) << unchanged << " " << static_cast<int>(mode);
        }
    }
}

// Reports that never settle are cut off, so a faulty module fails a test
// instead of hanging it.
TEST_F(GuiPins, EndlessReportsAreCutOff) {
    for (host::EchoMode mode : {host::EchoMode::Late, host::EchoMode::Immediate}) {
        m.SetEchoMode(mode);
        ProbeIo io;
        // More answers than the host's limit, so the run is ended by the host's cut-off and not by
        // the handler running out of answers.
        io.a = host::kMaxEchoRun + 10;
        ActGui(m, ACT_ANSWER_NOTICES, GP_INT, io);
        const int32_t runaways = m.EchoRunaways();
        io.a = 9;
        ActGui(m, ACT_WRITE_INT, GP_INT, io);
        EXPECT_EQ(m.EchoRunaways(), runaways + 1) << static_cast<int>(mode);
        // Takes away the answers still left over, so the next mode starts with a handler that does
        // not write.
        io.a = 0;
        ActGui(m, ACT_ANSWER_NOTICES, GP_INT, io);
        m.ClearRecords();
    }
}

TEST_F(GuiPins, AChangeFromOutsideIsNotified) {
    m.ClearRecords();
    m.SetGuiInt(GP_INT, 12);
    const std::vector<Call> calls = Calls(m.GuiRequests(), PROBE_PIN_CHANGED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Arg(0), GP_INT);
    // No write of the module's own is under way, so the guard is down and the change is handled,
    // not ignored.
    EXPECT_EQ(calls[0].Arg(3), 0);
    EXPECT_EQ(ActGui(m, ACT_READ_INT, GP_INT).result, 12);
}

// ---- pins both sides handle

TEST_F(GuiPins, SharedPinsStayInStep) {
    m.StartDsp();
    // The run brings the initial pin values to the DSP side. Variables 0, 1 and 2 hold the
    // integer, the text and the float.
    h.Run(0);
    EXPECT_EQ(m.Variable<int32_t>(0), 4);
    EXPECT_EQ(m.Variable<float>(2), 1.5f);
    ASSERT_NE(m.Variable<char*>(1), nullptr);
    EXPECT_STREQ(m.Variable<char*>(1), "patch");
    m.ClearRecords();
    // GUI to DSP.
    ProbeIo io;
    io.a = 11;
    ActGui(m, ACT_WRITE_INT, GP_SHARED_INT, io);
    io.f = 0.75f;
    ActGui(m, ACT_WRITE_FLOAT, GP_SHARED_FLOAT, io);
    io.p = "new text";
    ActGui(m, ACT_WRITE_GUI_TEXT, GP_SHARED_TEXT, io);
    // The GUI writes are checked on the DSP side only after this run.
    h.Run(0);
    EXPECT_EQ(m.Variable<int32_t>(0), 11);
    EXPECT_EQ(m.Variable<float>(2), 0.75f);
    EXPECT_STREQ(m.Variable<char*>(1), "new text");
    std::vector<int32_t> slots;
    for (const Call& call : Calls(m.DspRequests(), PROBE_PIN_STATUS)) {
        slots.push_back(call.Arg(0));
        EXPECT_EQ(call.Arg(1), PS_ONE_CHANGE);
    }
    // The status calls follow the order of the writes, integer, float, text, and not the slot
    // order 0, 1, 2.
    EXPECT_EQ(slots, (std::vector<int32_t>{0, 2, 1}));
    // DSP side to GUI.
    m.ClearRecords();
    // One changed input gives exactly one notice on the GUI side; the two other shared pins stay
    // quiet.
    m.SetInput(0, 21);
    h.Run(0);
    EXPECT_EQ(m.GuiInt(GP_SHARED_INT), 21);
    EXPECT_EQ(ActGui(m, ACT_READ_INT, GP_SHARED_INT).result, 21);
    const std::vector<Call> changed = Calls(m.GuiRequests(), PROBE_PIN_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Arg(0), GP_SHARED_INT);
}

TEST_F(GuiPins, MessagesToTheDspObject) {
    m.StartDsp();
    m.ClearRecords();
    // Value, index and pointer arrive in that order; a pointer with a byte
    // count in index reaches the DSP side as the host's copy of those bytes.
    const char payload[] = "ab";
    ProbeIo io;
    // Here the index is the byte count: 2 covers the two letters without the terminating zero,
    // which is why the check below builds its string with a length.
    io.a = 2;
    io.p = const_cast<char*>(payload);
    ActGui(m, ACT_SEND_TO_DSP, 5, io);
    std::vector<Call> calls = Calls(m.DspRequests(), PROBE_GUI_MESSAGE);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    EXPECT_EQ(calls[0].args[0], 5);
    EXPECT_EQ(calls[0].args[1], 2);
    // The probe records a pointer as a 32-bit word, so it is widened again before the bytes are
    // read.
    const char* delivered = reinterpret_cast<const char*>(static_cast<intptr_t>(calls[0].args[2]));
    EXPECT_NE(delivered, payload);
    EXPECT_EQ(std::string(delivered, 2), "ab");

    int marker = 0;
    // With a count of 0 there is nothing to copy, and the pointer reaches the DSP side as it was
    // given.
    io.a = 0;
    io.p = &marker;
    m.ClearRecords();
    ActGui(m, ACT_SEND_TO_DSP, 7, io);
    calls = Calls(m.DspRequests(), PROBE_GUI_MESSAGE);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int32_t>{7, 0, Word(&marker)}));
}

// ---- panel, redraws, capture, idle ticks

TEST_F(GuiPins, PanelSizeAndWindowOptionFromTheConstructor) {
    EXPECT_EQ(m.PanelWidth(), kProbeGuiWidth);
    EXPECT_EQ(m.PanelHeight(), kProbeGuiHeight);
    EXPECT_EQ(m.WindowOption(), 1);
    EXPECT_EQ(m.DrawArea().width, kProbeGuiWidth);
    // Relies on records from the construction, so this test must not clear them first. The size
    // request has to come before the window option.
    ASSERT_GE(m.GuiRequests().size(), 2u);
    EXPECT_EQ(m.GuiRequests()[0].opcode, GUIREQ_SET_SIZE);
    EXPECT_EQ(m.GuiRequests()[1].opcode, GUIREQ_WINDOW_OPTION);
}

TEST_F(GuiPins, RedrawRequestsAreCounted) {
    m.ResetRedrawRequests();
    for (int i = 0; i < 3; ++i) ActGui(m, ACT_REDRAW);
    EXPECT_EQ(m.RedrawRequests(), 3);
}

TEST_F(GuiPins, OneObjectHoldsTheMouse) {
    host::ModuleInstance& other = h.Add("tp_probe");
    other.StartGui();
    ProbeIo io;
    // Both objects pass the same draw area, yet their answers below differ: the host knows the
    // holder by the object that asks, not by the pointer.
    io.p = &m.DrawArea();
    EXPECT_EQ(ActGui(m, ACT_IS_CAPTURED, 0, io).result, 0);
    ActGui(m, ACT_CAPTURE, 0, io);
    EXPECT_TRUE(m.MouseCaptured());
    EXPECT_EQ(ActGui(m, ACT_IS_CAPTURED, 0, io).result, 1);
    EXPECT_EQ(ActGui(other, ACT_IS_CAPTURED, 0, io).result, 0);
    // A second capture takes the mouse over without a release by the first holder.
    ActGui(other, ACT_CAPTURE, 0, io);
    EXPECT_FALSE(m.MouseCaptured());
    EXPECT_TRUE(other.MouseCaptured());
    ActGui(m, ACT_RELEASE, 0, io);  // not the holder: changes nothing
    EXPECT_TRUE(other.MouseCaptured());
    ActGui(other, ACT_RELEASE, 0, io);
    EXPECT_FALSE(other.MouseCaptured());
    for (const host::Request& r : GuiFrameworkRequests(m)) {
        if (r.opcode == GUIREQ_CAPTURE_MOUSE || r.opcode == GUIREQ_RELEASE_MOUSE || r.opcode == GUIREQ_IS_MOUSE_CAPTURED) {
            EXPECT_EQ(r.pointer, reinterpret_cast<intptr_t>(&m.DrawArea()));
        }
    }
}

TEST_F(GuiPins, IdleTicksOnlyWhileTurnedOn) {
    m.ClearRecords();
    EXPECT_EQ(m.RunIdleTicks(3), 0);
    ActGui(m, ACT_IDLE_TICKS, 1);
    EXPECT_TRUE(m.IdleTicksOn());
    EXPECT_EQ(m.RunIdleTicks(3), 3);
    ActGui(m, ACT_IDLE_TICKS, 0);
    EXPECT_EQ(m.RunIdleTicks(3), 0);
    // RunIdleTicks returns the ticks delivered. Three reports over all three runs confirm that the
    // runs with ticks off did not reach the object.
    EXPECT_EQ(Calls(m.GuiRequests(), PROBE_IDLE).size(), 3u);
}

TEST_F(GuiPins, Reserved8PassesItsArguments) {
    int payload = 0;
    ProbeIo io;
    io.a = 4;
    io.p = &payload;
    m.ClearRecords();
    // The two numbers change places on the way: the 4 in the record becomes the request's index,
    // the 6 its value.
    ActGui(m, ACT_RESERVED_8, 6, io);
    const host::Request r = Only(GUIREQ_RESERVED_8);
    EXPECT_EQ(r.index, 4);
    EXPECT_EQ(r.value, 6);
    EXPECT_EQ(r.pointer, reinterpret_cast<intptr_t>(&payload));
}

TEST_F(GuiPins, ChoiceListReplaced) {
    ProbeIo io;
    io.p = "OFF=-1,Solid,Gap 1, Gap 2";
    ActGui(m, ACT_SET_CHOICE_LIST, GP_CHOICE, io);
    // The list is kept letter for letter, including the blank before the last item.
    EXPECT_EQ(m.ChoiceList(GP_CHOICE), "OFF=-1,Solid,Gap 1, Gap 2");
}

TEST_F(GuiPins, FullPathBehindTheDefaultFolder) {
    h.SetDefaultFolder("C:\\patches\\");
    ProbeIo io;
    const std::u16string name = u"dummy.txt";
    // The length plus one copies the terminating zero as well, ten units for nine letters. The
    // same buffer carries the name in and the full path out.
    std::memcpy(io.wide, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    m.GuiCommand(PROBE_COMMAND, ACT_FULL_PATH, 0, &io);
    EXPECT_EQ(std::u16string(io.wide), u"C:\\patches\\dummy.txt");
}

#if !defined(_WIN32)

// The module is made without a host callback, so its first request must stop the process with the
// contract report. The report names a source line, 134, so the number here has to follow when that
// line moves in SEGUI_base.cpp. EXPECT_DEATH runs the block in a child process.
TEST(GuiDeathTest, RequestWithoutCallback) {
    auto library = host::PluginLibrary::Open(host::PluginPath("tp_probe"));
    ASSERT_TRUE(library);
    EXPECT_DEATH(
        {
            auto* block = static_cast<SEGuiEntryBlock*>(library->MakeModule(0, MODULE_TYPE_GUI, nullptr, 0));
            ProbeIo io;
            block->dispatch(block, PROBE_COMMAND, ACT_REDRAW, 0, &io, 0.0f);
        },
        probe::ContractReport("seaudioMaster", "SEGUI_base.cpp", 134));
}

#endif

// The same missing callback in a library whose checks are compiled out: the request does nothing,
// the read gives 0 and the object still shuts down properly.
TEST(Gui, ChecksCompiledOutKeepGoing) {
    auto library = host::PluginLibrary::Open(host::PluginPath("tp_probe_zt"));
    ASSERT_TRUE(library);
    auto* block = static_cast<SEGuiEntryBlock*>(library->MakeModule(0, MODULE_TYPE_GUI, nullptr, 0));
    ASSERT_NE(block, nullptr);
    ProbeIo io;
    block->dispatch(block, PROBE_COMMAND, ACT_READ_INT, 0, &io, 0.0f);
    EXPECT_EQ(io.result, 0);
    // Shutdown ends the object, so this has to be the last use of block.
    EXPECT_EQ(block->dispatch(block, GUICMD_SHUTDOWN, 0, 0, nullptr, 0.0f), 1);
}

}  // namespace
