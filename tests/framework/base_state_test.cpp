// The base objects keep their state to themselves: a module sees none of it,
// and reaches it through the accessors, which answer from the same state the
// host sees through the entry block and the process-info record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "se_gui_base.h"
#include "se_module_base.h"

namespace {

// Each detector asks, from inside a derived class, whether the named member
// can be used there; a protected member would answer yes.
#define SEES_MEMBER(name)                                                                          \
    template <class T>                                                                             \
    static auto Sees_##name(int) -> decltype((void)std::declval<T&>().name, std::true_type{});    \
    template <class T>                                                                             \
    static std::false_type Sees_##name(...);

struct DspModule : SEModule_base {
    DspModule() : SEModule_base(nullptr, 7) {}
    void Run(int32_t, int32_t) {}
    SEES_MEMBER(m_hostCallback)
    SEES_MEMBER(m_entry)
    SEES_MEMBER(m_sampleRate)
    SEES_MEMBER(m_blockSize)
    SEES_MEMBER(m_pins)
    SEES_MEMBER(m_process)
    SEES_MEMBER(m_pinCount)
};

struct GuiModule : SEGUI_base {
    GuiModule() : SEGUI_base(nullptr, 9) {}
    SEES_MEMBER(m_hostCallback)
    SEES_MEMBER(m_entry)
    SEES_MEMBER(seaudioMaster)
};

#undef SEES_MEMBER

static_assert(!decltype(DspModule::Sees_m_hostCallback<DspModule>(0))::value, "host callback private");
static_assert(!decltype(DspModule::Sees_m_entry<DspModule>(0))::value, "entry block private");
static_assert(!decltype(DspModule::Sees_m_sampleRate<DspModule>(0))::value, "sample rate private");
static_assert(!decltype(DspModule::Sees_m_blockSize<DspModule>(0))::value, "block size private");
static_assert(!decltype(DspModule::Sees_m_pins<DspModule>(0))::value, "pin array private");
static_assert(!decltype(DspModule::Sees_m_process<DspModule>(0))::value, "process reference private");
static_assert(!decltype(DspModule::Sees_m_pinCount<DspModule>(0))::value, "pin count private");
static_assert(!decltype(GuiModule::Sees_m_hostCallback<GuiModule>(0))::value, "host callback private");
static_assert(!decltype(GuiModule::Sees_m_entry<GuiModule>(0))::value, "entry block private");
static_assert(!decltype(GuiModule::Sees_seaudioMaster<GuiModule>(0))::value, "one name for the callback");

TEST(BaseState, DspAccessorsAnswerFromTheStateTheHostSees) {
    DspModule module;
    SEDspEntryBlock* entry = module.EntryBlock();
    EXPECT_EQ(entry->object, &module);
    EXPECT_EQ(entry->hostReserved, 7);
    EXPECT_EQ(module.CurrentSampleRate(), DEFAULT_SAMPLE_RATE);
    EXPECT_EQ(module.CurrentBlockSize(), DEFAULT_BLOCK_SIZE);
    EXPECT_EQ(module.PinSlotCount(), 0);

    module.ChooseProcessFunction(&DspModule::Run);
    EXPECT_EQ(entry->processCode, SEModule_base::CodeAddress(&DspModule::Run));

    // The stored reference: the member-function pointer, then zero words up
    // to this build's size.
    const auto* bytes = static_cast<const unsigned char*>(module.ProcessReferenceAddress());
    const auto* object = reinterpret_cast<const unsigned char*>(&module);
    ASSERT_GE(bytes, object);
    ASSERT_LE(bytes + sizeof(SEModule_base::StoredProcess), object + sizeof module);
    SEModule_base::ProcessFunction stored;
    std::memcpy(&stored, bytes, sizeof stored);
    EXPECT_TRUE(stored == static_cast<SEModule_base::ProcessFunction>(&DspModule::Run));
    for (size_t i = sizeof stored; i < sizeof(SEModule_base::StoredProcess); ++i) EXPECT_EQ(bytes[i], 0u) << i;

    const auto* info = reinterpret_cast<const SEProcessFunctionInfo*>(static_cast<intptr_t>(
        module.HandleCommand(DSPCMD_PROCESS_INFO, 0, 0, nullptr, 0.0f)));
    EXPECT_EQ(info->pointerAddress, module.ProcessReferenceAddress());
    EXPECT_EQ(info->pointerSize, static_cast<int32_t>(sizeof(SEModule_base::StoredProcess)));
}

TEST(BaseState, GuiEntryBlockIsTheObjectsOwn) {
    GuiModule gui;
    EXPECT_EQ(gui.EntryBlock()->object, &gui);
    EXPECT_EQ(gui.EntryBlock()->hostReserved, 9);
}

}  // namespace
