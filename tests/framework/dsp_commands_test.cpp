// The DSP dispatcher: every command's result and the operation it reaches,
// and the contract checks of the dispatcher.
#include <gtest/gtest.h>

#include <cstring>

#include "host.h"
#include "probe_support.h"

namespace {

using probe::Act;
using probe::Call;
using probe::Calls;

TEST(DspCommands, FreshObjectDefaults) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // The values are asked of the module itself, so they are what plug-in code would see.
    const ProbeIo io = Act(m, ACT_RATE_AND_BLOCK);
    EXPECT_EQ(io.number, 44100.0f);
    EXPECT_EQ(io.result, 1024);
}

TEST(DspCommands, SampleRateTakesTheFloatBlockSizeTheValue) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // Each command also carries a number in the argument it must ignore, 7 here and 3.0 below, so
    // reading the wrong one would show in the result.
    EXPECT_EQ(m.Dsp().Command(DSPCMD_SAMPLE_RATE, 0, 7, nullptr, 48000.0f), 0);
    EXPECT_EQ(m.Dsp().Command(DSPCMD_BLOCK_SIZE, 0, 256, nullptr, 3.0f), 0);
    const ProbeIo io = Act(m, ACT_RATE_AND_BLOCK);
    EXPECT_EQ(io.number, 48000.0f);
    EXPECT_EQ(io.result, 256);
}

TEST(DspCommands, StartRunsPinSetUpThenTheModule) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // Drops what was recorded earlier, so that the front of the log belongs to the start command.
    m.Records().Clear();
    EXPECT_EQ(m.Dsp().Command(DSPCMD_START), 0);
    const std::vector<host::Request> log = probe::FrameworkRequests(m.Records().DspRequests());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().opcode, DSPREQ_PIN_COUNT);
    ASSERT_EQ(Calls(m.Records().DspRequests(), PROBE_ON_START).size(), 1u);
}

TEST(DspCommands, DescribePinAnswersPerIndex) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    SEPinProperties record;
    std::memset(&record, 0, sizeof record);
    m.Records().Clear();
    EXPECT_EQ(m.Dsp().Command(DSPCMD_DESCRIBE_PIN, 1, 0, &record), 1);
    EXPECT_STREQ(record.label, "Output");
    EXPECT_EQ(record.direction, DR_OUT);
    EXPECT_EQ(record.datatype, DT_FSAMPLE);
    const std::vector<Call> asked = Calls(m.Records().DspRequests(), PROBE_DESCRIBE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Arg(0), 1);
    // Indexes above the pins and below zero both answer 0.
    for (int32_t index : {3, 100, -1}) {
        std::memset(&record, 0, sizeof record);
        EXPECT_EQ(m.Dsp().Command(DSPCMD_DESCRIBE_PIN, index, 0, &record), 0) << index;
    }
}

TEST(DspCommands, WakeResetsOnlyForAPositiveIndex) {
    // The cases 0 and 1 lie on either side of the limit.
    const struct {
        int32_t index;
        bool reset;
    } cases[] = {{0, false}, {-1, false}, {-100, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        // A fresh host for each case keeps the calls of one out of the next.
        host::Host h;
        host::ModuleInstance& m = h.Add("tp_probe");
        EXPECT_EQ(m.Dsp().Command(DSPCMD_WAKE, c.index), 0);
        const std::vector<Call> calls = Calls(m.Records().DspRequests());
        std::vector<Call> seen;
        for (const Call& call : calls)
            if (call.op == PROBE_WAKE || call.op == PROBE_RESET) seen.push_back(call);
        // Must stop the test on a mismatch, since the elements are indexed below. Index 3, for
        // example, gives a wake and then a reset with argument 3.
        ASSERT_EQ(seen.size(), c.reset ? 2u : 1u) << c.index;
        EXPECT_EQ(seen[0].op, PROBE_WAKE);
        if (c.reset) {
            EXPECT_EQ(seen[1].op, PROBE_RESET);
            EXPECT_EQ(seen[1].Arg(0), c.index);
        }
    }
}

TEST(DspCommands, GuiMessagePassesValueThenIndex) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    int payload = 0;
    // Positions as the host sends them: index 2, value 5.
    EXPECT_EQ(m.Dsp().Command(DSPCMD_GUI_MESSAGE, 2, 5, &payload), 0);
    const std::vector<Call> calls = Calls(m.Records().DspRequests(), PROBE_GUI_MESSAGE);
    ASSERT_EQ(calls.size(), 1u);
    // Command() takes the index before the value, while the module receives the value first: 2, 5
    // arrives as 5, 2. Two different numbers make the swap visible.
    EXPECT_EQ(calls[0].args, (std::vector<int32_t>{5, 2, probe::Word(&payload)}));
}

TEST(DspCommands, OtherOpcodesAreIgnored) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // Started and run before the records are cleared, so that any request found later comes from
    // the ignored opcodes.
    m.Dsp().Start();
    h.Run(0);
    m.Records().Clear();
    const ProbeIdentity before = probe::Identity(m);
    for (int32_t opcode : {4, 5, 9, 11, 14, 15, 99, -1})
        EXPECT_EQ(m.Dsp().Command(opcode, 3, 4, &m, 5.0f), 0) << opcode;
    EXPECT_TRUE(m.Records().DspRequests().empty());
    EXPECT_EQ(m.Dsp().Entry()->processCode, before.processCodeA);
    const ProbeIo io = Act(m, ACT_RATE_AND_BLOCK);
    EXPECT_EQ(io.number, 44100.0f);
    // No longer the 1024 of a fresh object: the size had changed by the end of Start() and Run(),
    // and the opcodes left it alone.
    EXPECT_EQ(io.result, 64);
}

TEST(DspCommands, ShutdownDeletesTheObject) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // The deleted object cannot be asked about itself, so a second instance from the same plug-in
    // reports the live count, which goes from 2 to 1.
    host::ModuleInstance& witness = h.Add("tp_probe");
    m.Dsp().Start();
    EXPECT_EQ(probe::Identity(witness).liveDsp, 2);
    EXPECT_EQ(m.Dsp().Command(DSPCMD_SHUTDOWN), 1);  // ASan reports any later use of the object
    EXPECT_EQ(m.Dsp().Entry(), nullptr);
    EXPECT_EQ(probe::Identity(witness).liveDsp, 1);
}

TEST(DspCommands, ShutdownRunsOnShutdownFirst) {
    auto library = host::PluginLibrary::Open(host::PluginPath("tp_probe"));
    ASSERT_TRUE(library);
    // The callback is a lambda without captures, as a plain function pointer requires, so it can
    // reach the list only if that is static. Being static, the list outlives a run of the test and
    // has to be cleared.
    static std::vector<int32_t> seen;
    seen.clear();
    auto callback = [](void*, int32_t opcode, int32_t index, int32_t, void*, float) -> intptr_t {
        if (opcode == PROBE_REPORT) seen.push_back(index);
        return 0;
    };
    // Made directly from the library, without a Host, so the test's own callback receives the
    // module's reports.
    auto* block = static_cast<SEDspEntryBlock*>(library->MakeModule(0, MODULE_TYPE_DSP, callback, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->dispatch(block, DSPCMD_SHUTDOWN, 0, 0, nullptr, 0.0f), 1);
    // Compares the whole list: the shutdown report must arrive, once, with no other report since
    // the object was made.
    EXPECT_EQ(seen, std::vector<int32_t>{PROBE_SHUTDOWN});
}

// ---- the patch-store rule on DSPCMD_DESCRIBE_PIN

TEST(DspCommands, PatchStoreAllowedForms) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", SCENARIO_PATCH_STORE_OK);
    // Reaching this line is part of the test, because a broken pin rule ends the process inside
    // Add(), as the death test below shows.
    EXPECT_EQ(m.Pins().All().size(), 3u);
}

TEST(DspCommands, ChecksCompiledOutKeepGoing) {
    host::Host h;
    // The same scenario that kills tp_probe in the death test.
    host::ModuleInstance& m = h.Add("tp_probe_zt", SCENARIO_PATCH_STORE_BAD);
    ASSERT_EQ(m.Pins().All().size(), 1u);  // the rule never changes the result
    EXPECT_EQ(m.Dsp().Command(DSPCMD_NOT_EXPECTED_7), 0);
    EXPECT_EQ(m.Dsp().Command(DSPCMD_NOT_EXPECTED_10), 0);
}

#if !defined(_WIN32)

using probe::ContractReport;

TEST(DspCommandsDeathTest, PatchStoreOnAPlainInput) {
    const std::string condition =
        "(((SEPinProperties*)ptr)->flags & IO_PATCH_STORE) == 0 || (((SEPinProperties*)ptr)->flags & IO_PRIVATE) != 0 "
        "|| ((SEPinProperties*)ptr)->direction == DR_OUT || ( ( (SEPinProperties*)ptr)->flags & IO_UI_COMMUNICATION) != 0";
    EXPECT_DEATH(
        {
            host::Host h;
            h.Add("tp_probe", SCENARIO_PATCH_STORE_BAD);
        },
        ContractReport(condition, "SEModule_base.cpp", 80));
}

TEST(DspCommandsDeathTest, UnexpectedCommands) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe");
    // The statement dies in a child process, so the module is still usable here for the next one.
    EXPECT_DEATH(m.Dsp().Command(DSPCMD_NOT_EXPECTED_7), ContractReport("false", "SEModule_base.cpp", 99));
    EXPECT_DEATH(m.Dsp().Command(DSPCMD_NOT_EXPECTED_10), ContractReport("false", "SEModule_base.cpp", 119));
    host::ModuleInstance& xq = h.Add("tp_probe_xq");
    EXPECT_DEATH(xq.Dsp().Command(DSPCMD_NOT_EXPECTED_7), ContractReport("false", "SEModule_base.cpp", 99));
}

#endif

}  // namespace
