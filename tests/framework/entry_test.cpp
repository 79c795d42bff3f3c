#include <gtest/gtest.h>

#include <cstring>

#include "host.h"
#include "plugins/probe_protocol.h"

namespace {

TEST(Entry, DescriptorForIndexZeroOnly) {
    std::string error;
    auto library = host::PluginLibrary::Open(host::PluginPath("tp_probe"), &error);
    ASSERT_TRUE(library) << error;
    SEModuleDescriptor descriptor;
    std::memset(&descriptor, 0xAB, sizeof descriptor);
    EXPECT_EQ(library->GetModuleProperties(1, &descriptor), 0);
    for (size_t i = 0; i < sizeof descriptor; ++i) EXPECT_EQ(reinterpret_cast<unsigned char*>(&descriptor)[i], 0xAB);
    EXPECT_EQ(library->GetModuleProperties(0, &descriptor), 1);
    EXPECT_STREQ(descriptor.moduleName, "Probe");
    EXPECT_EQ(descriptor.moduleFlags, static_cast<int32_t>(0xABABABAB));
    EXPECT_EQ(descriptor.sdkVersion, 2240);
}

TEST(Entry, RunsProcessThroughHost) {
    host::Host h(44100.0f, 16);
    host::ModuleInstance& m = h.Add("tp_probe");
    m.StartDsp();
    m.SetInput(0, 0.25);
    h.Run(32);
    ASSERT_EQ(m.Output(1).size(), 32u);
    EXPECT_FLOAT_EQ(m.Output(1)[5], 0.5f);
    EXPECT_GE(m.CountDsp(PROBE_REPORT), 3);
}

}  // namespace
