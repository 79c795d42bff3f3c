// Timed events, the sample clock and process functions, as the host drives
// them: runs split at events, process switching, sleep and wake, queued and
// deferred events, clock wrap-around and messages to the GUI object.
#include <gtest/gtest.h>

#include <cstring>

#include "host.h"
#include "probe_support.h"

namespace {

using probe::Act;
using probe::Call;
using probe::Calls;

// (offset, count) of every process call the probe reported, for one variant.
std::vector<std::pair<int32_t, int32_t>> Runs(const host::ModuleInstance& m, int32_t op = PROBE_PROCESS_A) {
    std::vector<std::pair<int32_t, int32_t>> runs;
    // Calls are kept in log order, so the list also shows the sequence of runs. Those of another
    // variant are left out without a trace and need a second call with its own op.
    for (const Call& call : Calls(m.Records().DspRequests(), op)) runs.emplace_back(call.Arg(0), call.Arg(1));
    return runs;
}

using RunList = std::vector<std::pair<int32_t, int32_t>>;

TEST(Events, AnEventSplitsTheRunAtItsClock) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    // A run of 0 samples renders nothing but still delivers events due at the current clock. This
    // gets the start-up events out of the way before the log is cleared.
    h.Run(0);
    m.Records().Clear();
    m.Dsp().SetInputAt(10, 0, 0.5);
    m.Dsp().SetInputAt(40, 0, 0.25);
    h.Run(64);
    // The block of 64 is cut at 10 and 40, giving lengths 10, 30 and 64 - 40 = 24. Each pair holds
    // the offset in the block and the sample count.
    EXPECT_EQ(Runs(m), (RunList{{0, 10}, {10, 30}, {40, 24}}));
    // The clock inside a run is that of its first sample.
    const std::vector<Call> runs = Calls(m.Records().DspRequests(), PROBE_PROCESS_A);
    EXPECT_EQ(runs[1].clock, 10u);
    const std::vector<Call> statuses = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].Arg(2), 10);  // SampleClock in the handler
    EXPECT_EQ(statuses[1].Arg(2), 40);
    const std::vector<float>& out = m.Records().Output(1);
    // The change is exact to the sample: 0 up to element 9, then 0.5 doubled to 1.0 from element
    // 10, and 0.25 doubled to 0.5 from element 40.
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], 1.0f);
    EXPECT_EQ(out[39], 1.0f);
    EXPECT_EQ(out[40], 0.5f);
}

class Switching : public ::testing::TestWithParam<const char*> {};

TEST_P(Switching, ExactlyOneNotificationPerChange) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add(GetParam());
    m.Dsp().Start();
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_PROCESS_CHANGED), 1);  // DefaultProcess to A in OnStart
    const ProbeIdentity identity = probe::Identity(m);
    m.Records().Clear();
    // Variant A is already active after the start, so choosing it again must not notify the host.
    Act(m, ACT_CHOOSE, VARIANT_A);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_PROCESS_CHANGED), 0);
    Act(m, ACT_CHOOSE, VARIANT_B);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_PROCESS_CHANGED), 1);
    EXPECT_EQ(m.Dsp().Entry()->processCode, identity.processCodeB);
    Act(m, ACT_CHOOSE, VARIANT_B);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_PROCESS_CHANGED), 1);
    // The host takes the new code at the notification: had processCode been
    // written after it, the host would still call A.
    h.Run(16);
    EXPECT_TRUE(Runs(m, PROBE_PROCESS_A).empty());
    EXPECT_EQ(Runs(m, PROBE_PROCESS_B), (RunList{{0, 16}}));
    // A change inside a process call takes effect from the next run on.
    m.Records().Clear();
    // The switch is made at the end of a process call. Of the two blocks of 16, the first still
    // runs B and the second runs A, with one notification.
    Act(m, ACT_CHOOSE_AFTER_RUN, VARIANT_A);
    h.Run(32);
    EXPECT_EQ(Runs(m, PROBE_PROCESS_B), (RunList{{0, 16}}));
    EXPECT_EQ(Runs(m, PROBE_PROCESS_A), (RunList{{0, 16}}));
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_PROCESS_CHANGED), 1);
}

INSTANTIATE_TEST_SUITE_P(Families, Switching, ::testing::Values("tp_probe", "tp_probe_xq", "tp_probe_zt"));

TEST(Events, SleepProcessSleepsAndTheHostWakesBeforeCallingAgain) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    Act(m, ACT_CHOOSE, VARIANT_SLEEP);
    m.Records().Clear();
    h.Run(16);
    // Sleep is the only entry: this variant reports no process call of its own, it just asks the
    // host to sleep.
    ASSERT_EQ(m.Records().DspRequests().size(), 1u);
    EXPECT_EQ(m.Records().DspRequests()[0].opcode, DSPREQ_SLEEP);
    EXPECT_TRUE(m.Dsp().Asleep());
    h.Run(64);
    EXPECT_EQ(m.Records().DspRequests().size(), 1u);  // not called while asleep
    // An input change wakes it: DSPCMD_WAKE comes before the next call.
    m.Records().Clear();
    // Four samples into the next run, so the module is still asleep when the block begins and the
    // event has to wake it.
    m.Dsp().SetInputAt(h.Clock() + 4, 0, 0.5);
    h.Run(16);
    std::vector<int32_t> order;
    for (const Call& call : Calls(m.Records().DspRequests()))
        if (call.op == PROBE_WAKE || call.op == PROBE_PIN_STATUS) order.push_back(call.op);
    // The event is delivered first and the wake follows, before processing resumes. Only these two
    // operations are compared, so other reports do not matter.
    EXPECT_EQ(order, (std::vector<int32_t>{PROBE_PIN_STATUS, PROBE_WAKE}));
    // The sleep variant is still chosen, so the first process call after the wake asks for sleep
    // again.
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_SLEEP), 1);
    // A test's wake with an index resets too.
    m.Records().Clear();
    m.Dsp().Wake(3);
    h.Run(16);
    std::vector<int32_t> ops;
    for (const Call& call : Calls(m.Records().DspRequests())) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<int32_t>{PROBE_WAKE, PROBE_RESET}));
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_SLEEP), 1);
}

TEST(Events, OutputBuffersKeepTheirValuesWhileAsleep) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    // This variant fills its output with 3.0 and asks for sleep. The run covers three blocks of 16
    // with a single sleep request, so the later blocks must show values left over from the first.
    Act(m, ACT_CHOOSE, VARIANT_ONCE);
    m.Records().Clear();
    h.Run(48);
    EXPECT_EQ(m.Records().CountDsp(DSPREQ_SLEEP), 1);
    ASSERT_EQ(m.Records().Output(1).size(), 48u);
    for (float value : m.Records().Output(1)) EXPECT_EQ(value, 3.0f);
}

TEST(Events, Type2SignExtendsTheLow16Bits) {
    const struct {
        int32_t valueB;
        int32_t expected;
    } cases[] = {{0x0001FFFF, -1}, {0x00008000, -32768}, {0x00007FFF, 32767}, {0x12340005, 5}, {-2, -2}};
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    for (const auto& c : cases) {
        m.Records().Clear();
        // Sent for the current clock, so the run of 0 samples below delivers it and the clock does
        // not move between cases.
        m.Dsp().SendEventAt(h.Clock(), EVT_TYPE2, 9, c.valueB);
        h.Run(0);
        const std::vector<Call> seen = Calls(m.Records().DspRequests(), PROBE_TYPE2);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].args, (std::vector<int32_t>{static_cast<int32_t>(h.Clock()), 9, c.expected})) << c.valueB;
    }
}

TEST(Events, ResetAndUnknownTypesChangeNothingInTheBase) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    // Kept to show below that neither event made the base class switch the process function.
    const void* code = m.Dsp().Entry()->processCode;
    m.Records().Clear();
    m.Dsp().SendReset();
    m.Dsp().SendEventAt(h.Clock(), 99, 1, 2, 3);
    h.Run(0);
    std::vector<int32_t> ops;
    for (const Call& call : Calls(m.Records().DspRequests())) ops.push_back(call.op);
    // Both events show up only as general event reports, with no report of a more specific
    // handler.
    EXPECT_EQ(ops, (std::vector<int32_t>{PROBE_EVENT, PROBE_EVENT}));
    EXPECT_EQ(m.Dsp().Entry()->processCode, code);
    // A module without overrides takes them too.
    host::ModuleInstance& plain = h.Add("tp_plain");
    plain.Dsp().Start();
    plain.Dsp().SendReset();
    h.Run(16);
    EXPECT_EQ(plain.Records().Output(0), std::vector<float>(16, 0.0f));
}

TEST(Events, DeferredCallCallsTheMemberBack) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    m.Records().Clear();
    ProbeIo io;
    io.a = 20;
    Act(m, ACT_DEFER, 0, io);
    ASSERT_EQ(m.Records().QueuedEvents().size(), 1u);
    // Copied out of the log before the run, so that the checks look at the event as it was queued.
    const SETimedEvent queued = m.Records().QueuedEvents()[0];
    EXPECT_EQ(queued.time_stamp, 20u);
    EXPECT_EQ(queued.type, EVT_CALL);
    EXPECT_EQ(queued.valueA, 0);
    EXPECT_EQ(queued.valueB, 0);
    // The pointer field carries what is to be called back, which is why valueA and valueB stay 0
    // for this event type.
    EXPECT_NE(queued.pointer, 0);
    EXPECT_EQ(queued.next, nullptr);
    h.Run(64);
    const std::vector<Call> called = Calls(m.Records().DspRequests(), PROBE_DEFERRED);
    ASSERT_EQ(called.size(), 1u);
    // The callback must arrive on the object that asked for it, at clock 20 exactly.
    EXPECT_EQ(called[0].Arg(0), probe::Word(m.Dsp().Object()));
    EXPECT_EQ(called[0].clock, 20u);
    // A deferred call splits the run just as an input event does: 20 samples before it and 44
    // after.
    EXPECT_EQ(Runs(m), (RunList{{0, 20}, {20, 44}}));
}

TEST(Events, QueuedEventsAtTheCurrentClock) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(16);
    m.Records().Clear();
    // Between runs: delivered before the next run.
    ProbeIo io;
    // After 16 samples the clock is 16, so this is the earliest time stamp that may be queued; 15
    // would already be in the past.
    io.a = 16;
    io.b = EVT_TYPE2;
    io.c = 1;
    io.d = 2;
    Act(m, ACT_QUEUE, 0, io);
    EXPECT_EQ(m.Records().QueuedEvents().size(), 1u);
    EXPECT_EQ(m.Records().QueuedEvents()[0].valueA, 1);
    // From a pin-status handler, at the handler's own clock: delivered right after it.
    io.a = 0;
    io.c = 3;
    io.d = 4;
    Act(m, ACT_QUEUE_IN_HANDLER, 0, io);
    m.Dsp().SetInputAt(21, 0, 0.5);
    h.Run(16);
    std::vector<std::pair<int32_t, uint32_t>> order;  // operation, clock
    for (const Call& call : Calls(m.Records().DspRequests()))
        if (call.op != PROBE_EVENT) order.emplace_back(call.op, call.clock);
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {PROBE_TYPE2, 16}, {PROBE_PROCESS_A, 16}, {PROBE_PIN_STATUS, 21}, {PROBE_TYPE2, 21}, {PROBE_PROCESS_A, 21}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Calls(m.Records().DspRequests(), PROBE_TYPE2)[1].Arg(1), 3);
}

TEST(Events, TheClockWrapsPast32Bits) {
    host::Host h(44100.0f, 16);
    // Eight samples before the wrap, and set before the module is added. A block of 16 thus starts
    // at 0xFFFFFFF8 and ends at clock 8.
    h.SetClock(0xFFFFFFF8u);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(0);
    m.Records().Clear();
    m.Dsp().SetInputAt(0xFFFFFFFEu, 0, 0.25);
    m.Dsp().SetInputAt(2, 0, 0.5);
    ProbeIo io;
    io.a = 10;  // queued from the handler at 0xFFFFFFFE + 10, past the wrap
    io.b = EVT_TYPE2;
    Act(m, ACT_QUEUE_IN_HANDLER, 0, io);
    h.Run(32);
    // Offsets count from the block start: 0xFFFFFFFE is 6 samples in, and clock 2 is 8 + 2 = 10.
    // The event queued by the handler falls on 0xFFFFFFFE + 10, which wraps to 8, the start of the
    // second block, so it causes no further split.
    EXPECT_EQ(Runs(m), (RunList{{0, 6}, {6, 4}, {10, 6}, {0, 16}}));
    const std::vector<Call> statuses = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(statuses[0].Arg(2)), 0xFFFFFFFEu);
    EXPECT_EQ(statuses[1].Arg(2), 2);
    float value;
    // The report carries the float's bits in an int32_t argument; copying the bytes restores the
    // value, while a cast would convert the number.
    std::memcpy(&value, &statuses[1].args[3], sizeof value);
    EXPECT_EQ(value, 0.5f);  // CurrentSample across the wrap: element 10
    const std::vector<Call> type2 = Calls(m.Records().DspRequests(), PROBE_TYPE2);
    // Two pin-status handlers ran but only one event was queued, so the request to queue is used
    // up by the first.
    ASSERT_EQ(type2.size(), 1u);
    EXPECT_EQ(type2[0].Arg(0), 8);
    EXPECT_EQ(m.Records().Output(1)[5], 0.0f);
    EXPECT_EQ(m.Records().Output(1)[6], 0.5f);
    EXPECT_EQ(m.Records().Output(1)[10], 1.0f);
    // Reporting a status for a clock past the wrap is not the past.
    h.SetClock(0xFFFFFFF0u);
    // Clock 5 lies 21 samples ahead of 0xFFFFFFF0, though it is the smaller number. A plain
    // unsigned comparison would take it for the past.
    io.a = 5;
    io.b = PS_ONE_CHANGE;
    Act(m, ACT_SEND_STATUS_AT, 1, io);
    EXPECT_EQ(m.Records().StatusesOf(1).back().clock, 5u);
}

TEST(Events, MessagesToTheGuiObjectKeepValueIndexPointer) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Gui().Start();
    m.Dsp().Start();
    int payload = 0;
    ProbeIo io;
    // Sent with index and pointer still at their defaults, so the first message must arrive as 7,
    // 0, 0.
    Act(m, ACT_SEND_TO_GUI, 7, io);
    io.a = 2;
    io.p = &payload;
    Act(m, ACT_SEND_TO_GUI, 5, io);
    const std::vector<host::Request>& log = m.Records().DspRequests();
    std::vector<host::Request> sent;
    for (const host::Request& r : log)
        if (r.opcode == DSPREQ_SEND_TO_GUI) sent.push_back(r);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].index, 2);
    EXPECT_EQ(sent[1].value, 5);
    EXPECT_EQ(sent[1].pointer, reinterpret_cast<intptr_t>(&payload));
    // Messages reach the GUI object when the host runs, not when they are sent; a run of 0 samples
    // is enough.
    h.Run(0);
    const std::vector<Call> received = Calls(m.Records().GuiRequests(), PROBE_DSP_MESSAGE);
    ASSERT_EQ(received.size(), 2u);
    // The GUI side reports value, index and pointer in that order, and the two messages arrive in
    // the order they were sent.
    EXPECT_EQ(received[0].args, (std::vector<int32_t>{7, 0, 0}));
    EXPECT_EQ(received[1].args, (std::vector<int32_t>{5, 2, probe::Word(&payload)}));
}

TEST(Events, BlockSizesMayChangeBetweenRuns) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    m.Dsp().SetInput(0, 0.5);
    h.Run(40);
    // With no event inside a block, 40 samples give 16, 16 and a last short block of 8. Offsets
    // start at 0 in each, and the input set at the very start causes no empty run.
    EXPECT_EQ(Runs(m), (RunList{{0, 16}, {0, 16}, {0, 8}}));
    m.Records().Clear();
    h.SetBlockSize(32);
    // The new block size must be visible to the module at once, before the next run.
    EXPECT_EQ(Act(m, ACT_RATE_AND_BLOCK).result, 32);
    h.SetSampleRate(96000.0f);
    EXPECT_EQ(Act(m, ACT_RATE_AND_BLOCK).number, 96000.0f);
    h.Run(64);
    EXPECT_EQ(Runs(m), (RunList{{0, 32}, {0, 32}}));
    EXPECT_EQ(m.Records().Output(1), std::vector<float>(64, 1.0f));
}

TEST(Events, SiblingWalkStaysInOneLibrary) {
    host::Host h;
    host::ModuleInstance& a = h.Add("tp_probe");
    host::ModuleInstance& other = h.Add("tp_probe_xq");
    host::ModuleInstance& b = h.Add("tp_probe");
    // Asked of b, yet a comes first: the walk covers all objects of the library in the order they
    // were added. The tp_probe_xq module added in between must not appear.
    const ProbeIo walk = Act(b, ACT_SIBLINGS);
    ASSERT_EQ(walk.count, 2);
    EXPECT_EQ(walk.words[0], a.Dsp().Entry());
    EXPECT_EQ(walk.words[1], b.Dsp().Entry());
    const ProbeIo alone = Act(other, ACT_SIBLINGS);
    ASSERT_EQ(alone.count, 1);
    EXPECT_EQ(alone.words[0], other.Dsp().Entry());
}

TEST(Events, HostNamedBlocksAndInstanceTags) {
    host::Host h;
    host::ModuleInstance& a = h.Add("tp_probe");
    host::ModuleInstance& b = h.Add("tp_probe");
    EXPECT_NE(Act(a, ACT_INSTANCE_TAG).result, Act(b, ACT_INSTANCE_TAG).result);
    ProbeIo io;
    io.p = "block 1";
    const ProbeIo first = Act(a, ACT_SHARED_BLOCK, 3, io);
    EXPECT_NE(first.result, 0);  // made by this request
    ASSERT_NE(first.words[0], nullptr);
    // A new block starts out zeroed; the third word is read here before anything is written.
    EXPECT_EQ(static_cast<uint32_t*>(first.words[0])[2], 0u);
    static_cast<uint32_t*>(first.words[0])[0] = 0x76543210u;
    // Another module asks for the same name with a different size argument. It gets the existing
    // block with its contents, and a result of 0 says that nothing was made.
    const ProbeIo again = Act(b, ACT_SHARED_BLOCK, 12, io);
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.words[0], first.words[0]);
    EXPECT_EQ(static_cast<uint32_t*>(again.words[0])[0], 0x76543210u);
    io.p = "block 2";
    EXPECT_NE(Act(b, ACT_SHARED_BLOCK, 1, io).words[0], first.words[0]);
}

#if !defined(_WIN32)

using probe::ContractReport;

TEST(EventsDeathTest, EventAtAnotherTime) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(16);
    // One sample ahead of the clock. The event entry demands an exact match, because the host must
    // split runs so that events are delivered on time.
    SETimedEvent event{h.Clock() + 1, EVT_TYPE2, 0, 0, 0, nullptr};
    // The call runs in a child process, so the abort does not end the test program. The expected
    // report includes the check's text and its place in the source, so moving or rewording that
    // check means updating this line too.
    EXPECT_DEATH(m.Dsp().Entry()->eventEntry(m.Dsp().Object(), &event),
                 ContractReport("e->time_stamp == SampleClock()", "SEModule_base.cpp", 276));
}

TEST(EventsDeathTest, QueueingForThePast) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    h.Run(16);
    ProbeIo io;
    // One sample before the current clock of 16, the smallest step into the past.
    io.a = 15;
    io.b = EVT_TYPE2;
    EXPECT_DEATH(Act(m, ACT_QUEUE, 0, io), ContractReport("p_time_stamp >= SampleClock()", "SEModule_base.cpp", 340));
}

#endif

TEST(Events, ChecksCompiledOutKeepGoing) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe_zt");
    m.Dsp().Start();
    h.Run(16);
    // The same two breaches as in the death tests above, made against the library built without
    // checks: first an event one sample early, then one queued for clock 15.
    SETimedEvent event{h.Clock() + 1, EVT_TYPE2, 4, 5, 0, nullptr};
    m.Dsp().Entry()->eventEntry(m.Dsp().Object(), &event);
    // The early event is still handled, exactly once.
    ASSERT_EQ(Calls(m.Records().DspRequests(), PROBE_TYPE2).size(), 1u);
    ProbeIo io;
    io.a = 15;
    io.b = EVT_TYPE2;
    Act(m, ACT_QUEUE, 0, io);
    // The request for a past time still reaches the host's queue.
    EXPECT_EQ(m.Records().QueuedEvents().size(), 1u);
}

}  // namespace
