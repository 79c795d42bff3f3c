// The exported entry points, the entry blocks, and libraries side by side.
#include <gtest/gtest.h>

#include <cstring>

#include "describe.h"
#include "host.h"
#include "probe_support.h"
#include "se_module_base.h"

namespace {

using probe::Act;
using probe::Identity;

intptr_t CountingCallback(void*, int32_t, int32_t, int32_t, void*, float);
// The count is shared by the whole test process and only ever grows, so a test that measures it
// must set it to 0 first.
int g_callbackCalls = 0;
// Answers 0 to every request and only counts it, so a count still at 0 proves that the module
// asked for nothing.
intptr_t CountingCallback(void*, int32_t, int32_t, int32_t, void*, float) {
    ++g_callbackCalls;
    return 0;
}

// A failed open is recorded with its error text but does not stop the test, because gtest's ASSERT
// macros cannot be used in a function that returns a value. Callers therefore check the returned
// pointer with ASSERT_TRUE before they use it.
std::unique_ptr<host::PluginLibrary> Open(const std::string& name) {
    std::string error;
    auto library = host::PluginLibrary::Open(host::PluginPath(name), &error);
    EXPECT_TRUE(library) << error;
    return library;
}

TEST(Entry, DescriptorForIndexZeroOnly) {
    std::string error;
    auto library = host::PluginLibrary::Open(host::PluginPath("tp_probe"), &error);
    ASSERT_TRUE(library) << error;
    SEModuleDescriptor descriptor;
    // The 0xAB pattern makes each write visible. After the refused index 1 every byte must still
    // hold it, and after index 0 the fields the module leaves alone still read 0xABABABAB.
    std::memset(&descriptor, 0xAB, sizeof descriptor);
    EXPECT_EQ(library->GetModuleProperties(1, &descriptor), 0);
    for (size_t i = 0; i < sizeof descriptor; ++i) EXPECT_EQ(reinterpret_cast<unsigned char*>(&descriptor)[i], 0xAB);
    EXPECT_EQ(library->GetModuleProperties(0, &descriptor), 1);
    EXPECT_STREQ(descriptor.moduleName, "Probe");
    EXPECT_STREQ(descriptor.uniqueId, "Probe_Test");
    EXPECT_STREQ(descriptor.aboutText, "Test module\nreports what it is made to do");
    // Flags the module does not set keep what the host put there.
    EXPECT_EQ(descriptor.moduleFlags, static_cast<int32_t>(0xABABABAB));
    EXPECT_EQ(descriptor.guiFlags, static_cast<int32_t>(0xABABABAB));
    EXPECT_EQ(descriptor.sdkVersion, 2240);
    // A negative index is refused like one that is too high; this comes last because the
    // descriptor's contents no longer matter.
    EXPECT_EQ(library->GetModuleProperties(-1, &descriptor), 0);
}

TEST(Entry, RunsProcessThroughHost) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.Dsp().Start();
    // The probe's process doubles its input, so 0.25 here must come out as 0.5 below. The 32
    // samples take two blocks of 16, which shows that output is recorded across block borders.
    m.Dsp().SetInput(0, 0.25);
    h.Run(32);
    ASSERT_EQ(m.Records().Output(1).size(), 32u);
    EXPECT_FLOAT_EQ(m.Records().Output(1)[5], 0.5f);
    // Only a lower bound, so the test does not depend on exactly how many reports the probe sends.
    EXPECT_GE(m.Records().CountDsp(PROBE_REPORT), 3);
}

TEST(Entry, MakeModuleRefusesOtherIndexOrType) {
    auto library = Open("tp_probe");
    ASSERT_TRUE(library);
    const struct {
        int32_t index, type;
    } refused[] = {{0, 3}, {0, 0}, {0, -1}, {1, 1}, {1, 2}, {-1, 1}};
    for (const auto& c : refused)
        EXPECT_EQ(library->MakeModule(c.index, c.type, &CountingCallback, 0), nullptr) << c.index << "," << c.type;
}

TEST(Entry, DspBlockWordByWord) {
    host::Host h;
    // The 1234 is a marker passed at creation; finding it again in hostReserved shows that the
    // value reaches the block unchanged.
    host::ModuleInstance& m = h.Add("tp_probe", 1234);
    const auto* block = reinterpret_cast<const unsigned char*>(m.Dsp().Entry());
    const unsigned char magic[] = {0x7B, 0x50, 0x45, 0x53};
    // The magic is checked twice: here as four bytes in memory order, which pins the byte order,
    // and below as one word against the named constant.
    EXPECT_EQ(std::memcmp(block, magic, 4), 0);
    EXPECT_EQ(m.Dsp().Entry()->magic, DSP_ENTRY_MAGIC);
    EXPECT_EQ(m.Dsp().Entry()->version, 1);
    EXPECT_EQ(m.Dsp().Entry()->hostReserved, 1234);
    const ProbeIdentity identity = Identity(m);
    EXPECT_EQ(m.Dsp().Entry()->object, identity.object);
    EXPECT_EQ(m.Dsp().Entry()->reserved, 0);
    EXPECT_NE(m.Dsp().Entry()->dispatch, nullptr);
    // The module has not been started, so the block still carries the default process code;
    // starting it would switch the probe to variant A.
    EXPECT_EQ(m.Dsp().Entry()->processCode, identity.defaultProcessCode);
    EXPECT_NE(m.Dsp().Entry()->eventEntry, nullptr);
    // The tail of the block must be zero. Reading raw bytes catches a stray value whatever field
    // it would belong to, and the message gives its offset.
    for (int i = 32; i < 48; ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
    // Every object of a library shares the framework's entry functions.
    host::ModuleInstance& other = h.Add("tp_probe");
    EXPECT_EQ(other.Dsp().Entry()->dispatch, m.Dsp().Entry()->dispatch);
    EXPECT_EQ(other.Dsp().Entry()->eventEntry, m.Dsp().Entry()->eventEntry);
}

TEST(Entry, GuiBlockWordByWord) {
    host::Host h;
    host::ModuleInstance& m = h.Add("tp_probe", 1234);
    // The GUI object is created separately from the DSP object, so this must come before the GUI
    // entry block is read.
    m.Gui().Create();
    const auto* block = reinterpret_cast<const unsigned char*>(m.Gui().Entry());
    const unsigned char magic[] = {0x4D, 0x50, 0x45, 0x53};
    EXPECT_EQ(std::memcmp(block, magic, 4), 0);
    EXPECT_EQ(m.Gui().Entry()->version, 1);
    EXPECT_NE(m.Gui().Entry()->dispatch, nullptr);
    // The DSP and GUI blocks need different dispatch functions. Both pointers are cast to void* so
    // that they can be compared whatever their function types are.
    EXPECT_NE(reinterpret_cast<void*>(m.Gui().Entry()->dispatch), reinterpret_cast<void*>(m.Dsp().Entry()->dispatch));
    EXPECT_EQ(m.Gui().Entry()->hostReserved, 1234);
    EXPECT_EQ(m.Gui().Entry()->object, probe::ActGui(m, ACT_GUI_IDENTITY).identity.object);
    // The zero tail starts earlier than in the DSP block, at byte 20 instead of 32.
    for (int i = 20; i < 40; ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
    // The base constructors make no request.
    EXPECT_TRUE(m.Records().GuiRequests().empty());
}

TEST(Entry, ConstructorsMakeNoRequest) {
    auto library = Open("tp_probe");
    ASSERT_TRUE(library);
    // Zeroed right before the two constructions and checked before the shutdown commands, so the
    // count covers construction alone.
    g_callbackCalls = 0;
    void* dsp = library->MakeModule(0, MODULE_TYPE_DSP, &CountingCallback, 0);
    void* gui = library->MakeModule(0, MODULE_TYPE_GUI, &CountingCallback, 0);
    ASSERT_NE(dsp, nullptr);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(g_callbackCalls, 0);
    auto* d = static_cast<SEDspEntryBlock*>(dsp);
    auto* g = static_cast<SEGuiEntryBlock*>(gui);
    // These objects were made directly from the library, with no host instance to shut them down,
    // so the test sends the command itself. It must do so while the library is still open, since
    // dispatch is code inside it.
    EXPECT_EQ(d->dispatch(d, DSPCMD_SHUTDOWN, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(g->dispatch(g, GUICMD_SHUTDOWN, 0, 0, nullptr, 0.0f), 1);
}

TEST(Entry, ObjectsAreIndependent) {
    host::Host h;
    host::ModuleInstance& a = h.Add("tp_probe");
    host::ModuleInstance& b = h.Add("tp_probe");
    EXPECT_NE(a.Dsp().Entry(), b.Dsp().Entry());
    EXPECT_NE(a.Dsp().Object(), b.Dsp().Object());
    // The live count belongs to the library and not to an object: it reads 2 here, and 1 when
    // asked through b after a has shut down.
    EXPECT_EQ(Identity(a).liveDsp, 2);
    // Only a is told the new rate; b must keep the 44100 it got from the host, which shows that
    // the rate is stored per object.
    a.Dsp().Command(DSPCMD_SAMPLE_RATE, 0, 0, nullptr, 96000.0f);
    EXPECT_FLOAT_EQ(Act(a, ACT_RATE_AND_BLOCK).number, 96000.0f);
    EXPECT_FLOAT_EQ(Act(b, ACT_RATE_AND_BLOCK).number, 44100.0f);
    a.Dsp().Shutdown();
    EXPECT_EQ(Identity(b).liveDsp, 1);
    b.Dsp().Start();
    b.Dsp().SetInput(0, 0.5);
    // The host runs on with a already shut down. Output from b, 0.5 doubled to 1.0, shows that
    // ending one object leaves its sibling working.
    h.Run(8);
    EXPECT_FLOAT_EQ(b.Records().Output(1)[7], 1.0f);
}

TEST(Entry, NullCallbackSendsNothing) {
    host::Host h;
    // The watcher has a real host callback and lives in the same library. If the callback were
    // kept per library instead of per object, requests from the block below would land in its log.
    // The log is cleared first to drop what its own creation left there.
    host::ModuleInstance& watcher = h.Add("tp_probe");
    watcher.Records().Clear();
    auto library = Open("tp_probe");
    ASSERT_TRUE(library);
    auto* block = static_cast<SEDspEntryBlock*>(library->MakeModule(0, MODULE_TYPE_DSP, nullptr, 0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->dispatch(block, DSPCMD_START, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(block->dispatch(block, DSPCMD_SAMPLE_RATE, 0, 0, nullptr, 48000.0f), 0);
    EXPECT_EQ(block->dispatch(block, DSPCMD_WAKE, 3, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(block->dispatch(block, DSPCMD_GUI_MESSAGE, 1, 2, nullptr, 0.0f), 0);
    ProbeIo io;
    block->dispatch(block, PROBE_COMMAND, ACT_RATE_AND_BLOCK, 0, &io, 0.0f);
    // The rate sent by command is kept in the object, so it can be read back without a host.
    EXPECT_FLOAT_EQ(io.number, 48000.0f);
    block->dispatch(block, PROBE_COMMAND, ACT_SAMPLE_CLOCK, 0, &io, 0.0f);
    EXPECT_EQ(io.result, 0);  // no host: every request answers 0
    EXPECT_NE(block->dispatch(block, DSPCMD_PROCESS_INFO, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(block->dispatch(block, DSPCMD_SHUTDOWN, 0, 0, nullptr, 0.0f), 1);
    EXPECT_TRUE(watcher.Records().DspRequests().empty());
}

TEST(Entry, StaticInitialisationRuns) {
    host::Host h;
    EXPECT_STREQ(Identity(h.Add("tp_probe")).staticText, "static initialised");
    // Each library is a binary of its own, so its static objects are initialised separately and
    // one result says nothing about the other.
    EXPECT_STREQ(Identity(h.Add("tp_probe_zt")).staticText, "static initialised");
}

// ---- the process-function record, per family

struct Layout {
    const char* plugin;
    // Size in bytes of the stored process reference. The test reads it as 32-bit words into a
    // 16-byte buffer, so it must be a multiple of 4 and at most 16.
    int32_t size;
    int32_t code;
};

class ProcessInfoLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(ProcessInfoLayout, DescribesTheStoredReference) {
    const Layout layout = GetParam();
    host::Host h;
    host::ModuleInstance& m = h.Add(layout.plugin);
    m.Dsp().Start();
    const ProbeIdentity identity = Identity(m);
    // Both variants go through the same checks: the record must point at the same stored reference
    // each time, while the code address inside it changes.
    for (int variant : {VARIANT_A, VARIANT_B}) {
        Act(m, ACT_CHOOSE, variant);
        const int32_t address = m.Dsp().Command(DSPCMD_PROCESS_INFO);
        // The command answers with an address in an int32_t, which is widened to pointer size
        // before the cast.
        const auto* info = reinterpret_cast<const SEProcessFunctionInfo*>(static_cast<intptr_t>(address));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->format, 1);
        EXPECT_EQ(info->pointerSize, layout.size);
        EXPECT_EQ(info->layoutCode, layout.code);
        EXPECT_EQ(info->pointerAddress, identity.processReference);
        uint32_t words[4] = {};
        std::memcpy(words, info->pointerAddress, static_cast<size_t>(layout.size));
        // The first word is the plain code address the entry block carries;
        // the adjustment words are zero.
        EXPECT_EQ(words[0], static_cast<uint32_t>(probe::Word(m.Dsp().Entry()->processCode)));
        EXPECT_EQ(m.Dsp().Entry()->processCode, variant == VARIANT_A ? identity.processCodeA : identity.processCodeB);
        // Covers the words after the code address: one for size 8, two for size 12 and three for
        // size 16.
        for (int32_t i = 1; i < layout.size / 4; ++i) EXPECT_EQ(words[i], 0u) << "word " << i;
    }
}

// Each row is one library with its expected size and code. The last argument names the cases after
// the plugin; without it gtest would only number them.
INSTANTIATE_TEST_SUITE_P(Families, ProcessInfoLayout,
                         ::testing::Values(Layout{"tp_probe", 12, 0}, Layout{"tp_probe_xq", 8, 1002},
                                           Layout{"tp_probe_zt", 16, 0}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.plugin); });

TEST(Entry, OneProcessInfoRecordPerLibrary) {
    host::Host h;
    host::ModuleInstance& a = h.Add("tp_probe");
    host::ModuleInstance& b = h.Add("tp_probe");
    const int32_t first = a.Dsp().Command(DSPCMD_PROCESS_INFO);
    const auto* info = reinterpret_cast<const SEProcessFunctionInfo*>(static_cast<intptr_t>(first));
    // Must be checked before b is asked, because the second command overwrites the same record. A
    // host therefore has to read the record before it asks another object of the library.
    EXPECT_EQ(info->pointerAddress, Identity(a).processReference);
    EXPECT_EQ(b.Dsp().Command(DSPCMD_PROCESS_INFO), first);
    EXPECT_EQ(info->pointerAddress, Identity(b).processReference);  // rewritten for the second object
}

TEST(Entry, TwoLibrariesStayIndependent) {
    host::Host h;
    host::ModuleInstance& qv = h.Add("tp_probe");
    host::ModuleInstance& xq = h.Add("tp_probe_xq");
    host::ModuleInstance& zt = h.Add("tp_probe_zt");
    // Each library has its own framework code and its own static records.
    const int32_t qvInfo = qv.Dsp().Command(DSPCMD_PROCESS_INFO);
    const int32_t xqInfo = xq.Dsp().Command(DSPCMD_PROCESS_INFO);
    EXPECT_NE(qvInfo, xqInfo);
    EXPECT_EQ(reinterpret_cast<const SEProcessFunctionInfo*>(static_cast<intptr_t>(qvInfo))->pointerSize, 12);
    EXPECT_EQ(reinterpret_cast<const SEProcessFunctionInfo*>(static_cast<intptr_t>(xqInfo))->pointerSize, 8);
    EXPECT_NE(qv.Dsp().Entry()->dispatch, xq.Dsp().Entry()->dispatch);
    // Three probes are alive in this test, yet each of these libraries counts only its own one.
    EXPECT_EQ(Identity(qv).liveDsp, 1);
    EXPECT_EQ(Identity(xq).liveDsp, 1);
    qv.Gui().Create();
    xq.Gui().Create();
    ProbeIo pins;
    pins.a = 1;
    pins.b = 2;
    EXPECT_NE(probe::ActGui(qv, ACT_PINREF, 0, pins).words[0], probe::ActGui(xq, ACT_PINREF, 0, pins).words[0]);
    // The library built without contract checks keeps going where the others stop.
    EXPECT_EQ(zt.Dsp().Command(DSPCMD_NOT_EXPECTED_7), 0);
    EXPECT_EQ(zt.Dsp().Command(DSPCMD_NOT_EXPECTED_10), 0);
}

TEST(Describe, NamesCodesAndFlags) {
    auto library = Open("tp_probe");
    ASSERT_TRUE(library);
    // The checks below search for fragments, so other parts of the description may change freely;
    // the full text is printed with several of them to show what was found instead.
    const std::string text = host::DescribeLibrary(*library);
    EXPECT_NE(text.find("\"Probe\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Probe_Test\""), std::string::npos);
    EXPECT_NE(text.find("0  \"Input\"  DR_INPUT  DT_FSAMPLE  initial \"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("1  \"Output\"  DR_OUT  DT_FSAMPLE"), std::string::npos) << text;
    EXPECT_NE(text.find("DT_INT32  initial (none)  extra (none)  flags IO_UI_COMMUNICATION"), std::string::npos) << text;
}

}  // namespace
