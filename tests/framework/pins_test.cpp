// Pin set-up (slot numbering, repeat-to-fill, own storage) and what an
// SEPin does for a module: statuses, CurrentSample, connection, status
// reports and text pins.
#include <gtest/gtest.h>

#include <cstring>

#include "host.h"
#include "probe_support.h"

namespace {

using probe::Act;
using probe::Call;
using probe::Calls;
using probe::Slot;

// Starts a probe scenario with a slot count (-1: the host's default) and
// returns the pin indices the set-up asked for.
std::vector<int32_t> StartAndListQueries(host::ModuleInstance& m, int32_t slotCount = -1) {
    // Has to come before Start, because the set-up reads the slot count there.
    if (slotCount >= 0) m.Pins().SetSlotCount(slotCount);
    // Drops earlier requests, so the list holds only the describe calls of this start, in order
    // and with repeats.
    m.Records().Clear();
    m.Dsp().Start(false);
    std::vector<int32_t> asked;
    for (const Call& call : Calls(m.Records().DspRequests(), PROBE_DESCRIBE)) asked.push_back(call.Arg(0));
    return asked;
}

TEST(PinSetUp, DspPinsBeforeGuiPinsKeepTheirIndices) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_DSP_THEN_GUI);
    ASSERT_EQ(m.Pins().SlotCount(), 5);
    // The walk stops at pin 5, where no slot is left, and then describes the pin just before it
    // once more. That is why these lists end by going back one index.
    EXPECT_EQ(StartAndListQueries(m), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 4}));
    for (int32_t slot = 0; slot < 5; ++slot) {
        const ProbeSlot s = Slot(m, slot);
        EXPECT_EQ(s.bound, 1);
        // The index of an SEPin is its slot number. Here it equals the pin index only because no
        // GUI pin comes before a DSP pin.
        EXPECT_EQ(s.index, slot);
        EXPECT_EQ(s.datatype, DT_FLOAT32);
        EXPECT_EQ(s.status, PS_STATIC);
    }
}

TEST(PinSetUp, GuiPinsAmongDspPinsAreSkipped) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_MIXED);
    ASSERT_EQ(m.Pins().SlotCount(), 4);
    // GUI pin 2 is described like the others, but the walk goes on past it without using up a
    // slot.
    EXPECT_EQ(StartAndListQueries(m), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 4}));
    // Pin 2 (0x400) gets no slot, pin 3 takes slot 2, pin 4 (0x8400) slot 3.
    const int32_t types[] = {DT_FLOAT32, DT_INT32, DT_SWITCH, DT_FLOAT32};
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Slot(m, slot).bound, 1);
        // Counts slots and not pins: host pin 3 appears here with index 2.
        EXPECT_EQ(Slot(m, slot).index, slot);
        EXPECT_EQ(Slot(m, slot).datatype, types[slot]) << slot;
    }
    EXPECT_EQ(m.Pins().Info(2).slot, -1);
    EXPECT_EQ(m.Pins().Info(3).slot, 2);
    EXPECT_EQ(m.Pins().Info(4).slot, 3);
    EXPECT_EQ(m.Pins().Info(5).slot, -1);
}

TEST(PinSetUp, MoreDescriptionsThanSlots) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_DSP_THEN_GUI);
    // The walk reads pin 3, finds no slot for it, and re-reads pin 2.
    EXPECT_EQ(StartAndListQueries(m, 3), (std::vector<int32_t>{0, 1, 2, 3, 2}));
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(Slot(m, slot).bound, 1);
    EXPECT_EQ(Act(m, ACT_PIN_AT, 3).result, 0);  // not a slot of the object
}

TEST(PinSetUp, NoSlotsNoArray) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // Without slots the walk stops at pin 0, and going back one pin asks for -1. The module's
    // OnStart must still run, exactly once.
    EXPECT_EQ(StartAndListQueries(m, 0), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(Calls(m.Records().DspRequests(), PROBE_ON_START).size(), 1u);
}

TEST(PinSetUp, RepeatToFillWithAnAudioPin) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_REPEAT_AUDIO);
    // Pin 4 is the last one described, and the second look at it supplies the description for both
    // slot 4 and the extra slot 5.
    EXPECT_EQ(StartAndListQueries(m, 6), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 4}));
    for (int32_t slot : {4, 5}) {
        const ProbeSlot s = Slot(m, slot);
        EXPECT_EQ(s.bound, 1) << slot;
        EXPECT_EQ(s.index, slot);
        EXPECT_EQ(s.datatype, DT_FSAMPLE);
        EXPECT_EQ(s.variableIsOwnStorage, 1);
        // The own storage holds the buffer the host gave for this slot.
        EXPECT_NE(m.Dsp().Buffer(slot), nullptr);
        // The probe reports 32 bits of the storage, so the buffer address is cut to its low 32
        // bits by Word before the two are compared.
        EXPECT_EQ(s.ownStorageBits, static_cast<uint32_t>(probe::Word(m.Dsp().Buffer(slot)))) << slot;
    }
    // The copies share a description but not a buffer.
    EXPECT_NE(m.Dsp().Buffer(4), m.Dsp().Buffer(5));
    // The buffer of a repeated slot must be requested once, not again for each copy.
    int32_t asked = 0;
    for (const host::Request& r : m.Records().DspRequests())
        if (r.opcode == DSPREQ_PIN_BUFFER && r.index == 5) ++asked;
    EXPECT_EQ(asked, 1);
}

TEST(PinSetUp, RepeatToFillWithAFloatPin) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_REPEAT_FLOAT);
    StartAndListQueries(m, 7);
    // The described pin keeps its binding to the module; only the slots that repeat it, 5 and 6,
    // fall back to own storage.
    EXPECT_EQ(Slot(m, 4).variable, m.Pins().Info(4).variable);  // the module's own member
    for (int32_t slot : {5, 6}) {
        const ProbeSlot s = Slot(m, slot);
        EXPECT_EQ(s.bound, 1);
        EXPECT_EQ(s.datatype, DT_FLOAT32);
        EXPECT_EQ(s.variableIsOwnStorage, 1);  // no variable: copies get storage of their own
        EXPECT_EQ(s.ownStorageBits, 0u);
    }
}

TEST(PinSetUp, RepeatFlagOnALastGuiPinFillsNothing) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_REPEAT_ON_GUI);
    // Pin 6 ends the walk and pin 5 is read again. It carries the repeat flag but is a GUI pin, so
    // slot 5 stays unbound although the host offers six slots.
    EXPECT_EQ(StartAndListQueries(m, 6), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 5}));
    EXPECT_EQ(Slot(m, 4).bound, 1);
    EXPECT_EQ(Slot(m, 5).bound, 0);
}

TEST(PinSetUp, OwnStoragePerDataType) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start(false);
    // None of these pins has a variable in the module, so each points at its own storage, which
    // starts at 0.
    for (int32_t slot : {ST_CHOICE, ST_SWITCH, ST_FLOAT, ST_INT}) {
        const ProbeSlot s = Slot(m, slot);
        EXPECT_EQ(s.variableIsOwnStorage, 1) << slot;
        EXPECT_EQ(s.ownStorageBits, 0u) << slot;
    }
    const ProbeSlot audio = Slot(m, ST_FSAMPLE);
    EXPECT_EQ(audio.variableIsOwnStorage, 1);
    // For an audio pin the own storage holds a buffer pointer and not a sample, so after the start
    // it is not 0.
    EXPECT_EQ(audio.ownStorageBits, static_cast<uint32_t>(probe::Word(m.Dsp().Buffer(ST_FSAMPLE))));
    // Text has no own storage to fall back on: a text pin without a variable keeps a null one.
    EXPECT_EQ(Slot(m, ST_STRING).variable, nullptr);
    // With a variable: the module's member, own storage unused and 0.
    for (int32_t slot : {ST_VAR_CHOICE, ST_VAR_SWITCH, ST_VAR_FSAMPLE, ST_VAR_FLOAT, ST_VAR_INT, ST_PATCH_TEXT,
                         ST_OUT_INT, ST_OUT_FSAMPLE}) {
        const ProbeSlot s = Slot(m, slot);
        EXPECT_EQ(s.variable, m.Pins().Info(slot).variable) << slot;
        EXPECT_EQ(s.variableIsOwnStorage, 0) << slot;
        EXPECT_EQ(s.ownStorageBits, 0u) << slot;
    }
    // The host wrote the initial values before the start.
    EXPECT_EQ(m.Pins().Variable<int16_t>(ST_VAR_CHOICE), 1);
    EXPECT_EQ(m.Pins().Variable<uint8_t>(ST_VAR_SWITCH), 1);
    EXPECT_EQ(m.Pins().Variable<float>(ST_VAR_FLOAT), 2.5f);
    EXPECT_EQ(m.Pins().Variable<int32_t>(ST_VAR_INT), -3);
    EXPECT_EQ(m.Pins().Variable<float*>(ST_VAR_FSAMPLE)[0], 0.5f);  // 5 V
    EXPECT_EQ(m.Pins().Variable<char*>(ST_PATCH_TEXT), nullptr);      // no text yet
}

// ---- statuses

TEST(Pins, StatusSequenceSeenByTheHandler) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    // A run of no samples still delivers the statuses that are due, so the first statuses can be
    // looked at before the clock moves.
    h.Run(0);
    // One static status per input at the start, none for the outputs.
    std::vector<Call> starts = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    // The inputs take the slots below ST_OUT_INT, so the number of the first output is also the
    // number of inputs.
    ASSERT_EQ(starts.size(), static_cast<size_t>(ST_OUT_INT));
    for (const Call& call : starts) EXPECT_EQ(call.Arg(1), PS_STATIC);
    m.Records().Clear();
    // Three events at clocks 3, 5 and 9. The runs below cover clocks 0 to 3, then 4 and 5, then 6
    // to 15, so each run delivers one of them.
    m.Dsp().SetInputAt(3, ST_VAR_INT, 7, PS_ONE_CHANGE);
    m.Dsp().SetInputAt(5, ST_VAR_INT, 8, PS_STREAMING);
    m.Dsp().SetInputAt(9, ST_VAR_INT, 9, PS_STATIC);
    h.Run(4);
    EXPECT_EQ(Slot(m, ST_VAR_INT).status, PS_STATIC);  // the one change is over
    h.Run(2);
    EXPECT_EQ(Slot(m, ST_VAR_INT).status, PS_STREAMING);
    h.Run(10);
    EXPECT_EQ(Slot(m, ST_VAR_INT).status, PS_STATIC);
    const std::vector<Call> seen = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    // The fall back to static after the one change is made without calling the handler, or there
    // would be a fourth status here.
    ASSERT_EQ(seen.size(), 3u);
    // Each row is slot, status, clock and value, in the order of the probe's arguments.
    const int32_t expected[3][4] = {{ST_VAR_INT, PS_ONE_CHANGE, 3, 7}, {ST_VAR_INT, PS_STREAMING, 5, 8},
                                    {ST_VAR_INT, PS_STATIC, 9, 9}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(seen[i].args, std::vector<int32_t>(expected[i], expected[i] + 4)) << i;
}

// A module's OnStart may change its input variables; each first status
// brings back the value the host holds for the pin.
TEST(Pins, EachFirstStatusBringsBackTheHeldValue) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    // Written after Start and before the first statuses go out, which is where changes made in
    // OnStart would stand.
    m.Pins().Variable<int16_t>(ST_VAR_CHOICE) = 7;
    m.Pins().Variable<uint8_t>(ST_VAR_SWITCH) = 0;
    m.Pins().Variable<float>(ST_VAR_FLOAT) = -1.0f;
    m.Pins().Variable<int32_t>(ST_VAR_INT) = 99;
    m.Records().Clear();
    h.Run(0);
    EXPECT_EQ(m.Pins().Variable<int16_t>(ST_VAR_CHOICE), 1);
    EXPECT_EQ(m.Pins().Variable<uint8_t>(ST_VAR_SWITCH), 1);
    EXPECT_EQ(m.Pins().Variable<float>(ST_VAR_FLOAT), 2.5f);
    EXPECT_EQ(m.Pins().Variable<int32_t>(ST_VAR_INT), -3);
    // The handler saw the held value already.
    for (const Call& call : Calls(m.Records().DspRequests(), PROBE_PIN_STATUS)) {
        if (call.Arg(0) == ST_VAR_INT) {
            EXPECT_EQ(call.Arg(3), -3);
        }
    }
}

TEST(Pins, EventsOfOneClockArriveInTheOrderSet) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    h.Run(0);
    m.Records().Clear();
    m.Dsp().SetInputAt(5, ST_VAR_INT, 1);
    m.Dsp().SetInputAt(5, ST_VAR_FLOAT, 2);
    m.Dsp().SetInputAt(5, ST_CHOICE, 3);
    // Set last but due first: events are ordered by clock, and only those of the same clock keep
    // the order in which they were set.
    m.Dsp().SetInputAt(4, ST_SWITCH, 1);
    h.Run(16);
    std::vector<int32_t> slots;
    for (const Call& call : Calls(m.Records().DspRequests(), PROBE_PIN_STATUS)) slots.push_back(call.Arg(0));
    EXPECT_EQ(slots, (std::vector<int32_t>{ST_SWITCH, ST_VAR_INT, ST_VAR_FLOAT, ST_CHOICE}));
}

TEST(Pins, CurrentSampleAtAnOffsetIntoTheBuffer) {
    host::Host h(44100.0f, 64);
    // A clock that does not start at 0 tells an offset into the buffer from the clock itself: the
    // sample at 1010 is element 1010 - 1000 = 10.
    h.SetClock(1000);
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    h.Run(0);
    m.Records().Clear();
    // Each sample holds its own clock, so the value read shows which element was taken.
    m.Dsp().SetStreamAt(1010, ST_VAR_FSAMPLE, [](uint32_t clock) { return static_cast<float>(clock); });
    m.Dsp().SetInputAt(1020, ST_FSAMPLE, 0.25);  // a pin with own storage
    h.Run(64);
    const std::vector<Call> seen = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    ASSERT_EQ(seen.size(), 2u);
    float value;
    // The probe sends the float as its bits in an int32 argument, so they are copied back and not
    // converted.
    std::memcpy(&value, &seen[0].args[3], sizeof value);
    EXPECT_EQ(value, 1010.0f);  // element 10 of the buffer that starts at 1000
    std::memcpy(&value, &seen[1].args[3], sizeof value);
    EXPECT_EQ(value, 0.25f);
    // Buffer clock first, then the current clock.
    const std::vector<host::Request> log = probe::FrameworkRequests(m.Records().DspRequests());
    size_t first = 0;
    while (first < log.size() && log[first].opcode != DSPREQ_PIN_BUFFER_CLOCK) ++first;
    // Covers both lines below: it fails if the buffer clock request is absent or is the last entry
    // in the log.
    ASSERT_LT(first + 1, log.size());
    EXPECT_EQ(log[first].index, ST_VAR_FSAMPLE);
    EXPECT_EQ(log[first + 1].opcode, DSPREQ_SAMPLE_CLOCK);
}

TEST(Pins, ConnectionAsTheHostReportsIt) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start(false);
    EXPECT_EQ(Act(m, ACT_HAS_CONNECTION, ST_VAR_INT).result, 1);
    m.Dsp().SetConnected(ST_VAR_INT, false);
    // Cleared so that the count below shows one request per question. The answer follows the
    // host's change at once, so it is not kept from the earlier call.
    m.Records().Clear();
    EXPECT_EQ(Act(m, ACT_HAS_CONNECTION, ST_VAR_INT).result, 0);
    ASSERT_EQ(m.Records().DspRequests().size(), 1u);
    EXPECT_EQ(m.Records().DspRequests()[0].opcode, DSPREQ_PIN_CONNECTED);
    EXPECT_EQ(m.Records().DspRequests()[0].index, ST_VAR_INT);
}

TEST(Pins, StatusReportsCarryClockAndTheValueAtTheRequest) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    // Brings the clock to 20, so the reports for 25 and 30 both lie ahead.
    h.Run(20);
    ProbeIo io;
    io.a = 25;
    io.b = PS_ONE_CHANGE;
    Act(m, ACT_SET_OUT_INT, 7);
    Act(m, ACT_SEND_STATUS, ST_OUT_INT, io);  // for a later clock
    // The report already sent must keep 7. If it read the variable at clock 25, it would carry 9.
    Act(m, ACT_SET_OUT_INT, 9);               // and the value changes at once
    io.a = 30;
    io.b = PS_STATIC;
    Act(m, ACT_SEND_STATUS_AT, ST_OUT_INT, io);
    const std::vector<host::StatusReport> reports = m.Records().StatusesOf(ST_OUT_INT);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].opcode, DSPREQ_PIN_STATUS);
    EXPECT_EQ(reports[0].status, PS_ONE_CHANGE);
    EXPECT_EQ(reports[0].clock, 25u);
    EXPECT_EQ(reports[0].requestClock, 20u);
    EXPECT_EQ(reports[0].Int(), 7);
    EXPECT_EQ(reports[1].opcode, DSPREQ_PIN_STATUS_AT);
    EXPECT_EQ(reports[1].clock, 30u);
    EXPECT_EQ(reports[1].Int(), 9);
}

TEST(Pins, TextsReadAndWrittenThroughTheHost) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    m.Dsp().SetInputText(ST_STRING, "hello");
    h.Run(0);
    ProbeIo io = Act(m, ACT_READ_TEXT, ST_STRING);
    EXPECT_STREQ(io.text, "hello");
    // A text longer than the module's buffer is cut to fit it.
    m.Dsp().SetInputText(ST_STRING, std::string(600, 'x'));
    // The new text reaches the module with this run, so it has to come before the read.
    h.Run(0);
    io = Act(m, ACT_READ_TEXT, ST_STRING);
    // 511 characters and the closing NUL fill a buffer of 512.
    EXPECT_EQ(std::string(io.text), std::string(511, 'x'));
    ProbeIo out;
    out.p = "written";
    Act(m, ACT_WRITE_TEXT, ST_OUT_INT, out);
    EXPECT_EQ(m.Records().OutputText(ST_OUT_INT), "written");
}

TEST(Pins, BoundTextGetsTheHostsOwnCopy) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    h.Run(0);
    std::string text;
    // The byte values start at 1 and never reach 0, since a NUL would end the text early in the
    // comparisons below.
    for (int i = 0; i < 2000; ++i) text += static_cast<char>(1 + i % 255);  // bytes 0x01 to 0xFF, past 512
    m.Records().Clear();
    m.Dsp().SetInputText(ST_PATCH_TEXT, text);
    h.Run(0);
    const std::vector<Call> seen = Calls(m.Records().DspRequests(), PROBE_PIN_STATUS);
    ASSERT_EQ(seen.size(), 1u);
    // Inside the handler the variable already names the host's copy.
    const char* inHandler = reinterpret_cast<const char*>(static_cast<intptr_t>(seen[0].Arg(3)));
    ASSERT_NE(inHandler, nullptr);
    EXPECT_NE(inHandler, text.c_str());
    EXPECT_EQ(std::string(inHandler), text);
    // The variable still names the same copy after the run, so the text outlives the handler call.
    EXPECT_EQ(m.Pins().Variable<char*>(ST_PATCH_TEXT), inHandler);
}

// ---- contract checks

#if !defined(_WIN32)

using probe::ContractReport;

TEST(PinsDeathTest, PinAtBeforeSetUp) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // The expected report includes the file and line of the check, so moving that line in
    // SEModule_base.cpp means changing the number here. The statement runs in a child process,
    // which leaves this module usable for the second check.
    EXPECT_DEATH(Act(m, ACT_PIN_AT, 0), ContractReport("m_pins != 0", "SEModule_base.cpp", 150));
    // A status event needs a pin as well, so before set-up it ends in the same check as a direct
    // PinAt.
    SETimedEvent event{h.Clock(), EVT_PIN_STATUS, PS_STATIC, 0, 0, nullptr};
    EXPECT_DEATH(m.Dsp().Entry()->eventEntry(m.Dsp().Object(), &event),
                 ContractReport("m_pins != 0", "SEModule_base.cpp", 150));
}

TEST(PinsDeathTest, StatusForThePast) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    h.Run(10);
    ProbeIo io;
    // One sample before the current clock of 10. The condition accepts a clock equal to the
    // current one.
    io.a = 9;
    EXPECT_DEATH(Act(m, ACT_SEND_STATUS_AT, ST_OUT_INT, io),
                 ContractReport("sampleclock >= m_module->SampleClock()", "SEPin.cpp", 77));
}

TEST(PinsDeathTest, CurrentSampleOfANonAudioPin) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_STORAGE);
    m.Dsp().Start();
    // An integer pin has no buffer to take a sample from, so the data type is checked first.
    EXPECT_DEATH(Act(m, ACT_CURRENT_SAMPLE, ST_VAR_INT), ContractReport("m_datatype == DT_FSAMPLE", "SEPin.cpp", 125));
}

#endif

TEST(Pins, ChecksCompiledOutKeepGoing) {
    host::Host h;
    // This module is built without the contract checks. The two misuses that end the process above
    // must return here: PinAt gives null, and the status for clock 9 is sent as asked.
    host::ModuleInstance& m = h.Add("tp_probe_zt", SCENARIO_STORAGE);
    EXPECT_EQ(Act(m, ACT_PIN_AT, 0).result, 0);  // no pins yet: no SEPin
    m.Dsp().Start();
    h.Run(10);
    ProbeIo io;
    io.a = 9;
    Act(m, ACT_SEND_STATUS_AT, ST_OUT_INT, io);
    ASSERT_EQ(m.Records().StatusesOf(ST_OUT_INT).size(), 1u);
    EXPECT_EQ(m.Records().StatusesOf(ST_OUT_INT)[0].clock, 9u);
}

}  // namespace
