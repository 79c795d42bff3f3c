// The facts record as a descriptor: declared flags only, the rest of the
// host's record untouched, a run-time identifier where one is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "se_module_facts.h"

namespace {

SEModuleDescriptor HostRecord() {
    SEModuleDescriptor d;
    std::memset(&d, 0, sizeof d);
    d.moduleFlags = 0x1234;
    d.guiFlags = 0x5678;
    d.sdkVersion = 99;
    return d;
}

const char* BuiltId() { return "built at run time"; }

TEST(ModuleFacts, FillsTextsVersionAndOnlyTheDeclaredFlags) {
    struct Case {
        SEModuleFacts facts;
        int32_t moduleFlags, guiFlags;
        const char* id;
    } cases[] = {
        {{"N", "I", "A", SDK_VERSION_2240}, 0x1234, 0x5678, "I"},
        {{"N", "I", "A", SDK_VERSION_2240, MODULE_FLAG_200}, MODULE_FLAG_200, 0x5678, "I"},
        {{"N", "I", "A", SDK_VERSION_2240, {}, GUI_FLAG_DRAWS | GUI_FLAG_100}, 0x1234, 0x180, "I"},
        {{"N", "I", "A", SDK_VERSION_2230, 0, 0}, 0, 0, "I"},  // declared as 0 is set
        {{"N", nullptr, "A", SDK_VERSION_2230, {}, GUI_FLAG_100, &BuiltId}, 0x1234, 0x100, "built at run time"},
    };
    for (const Case& c : cases) {
        SEModuleDescriptor d = HostRecord();
        SEFillDescriptor(c.facts, &d);
        EXPECT_STREQ(d.moduleName, "N");
        EXPECT_STREQ(d.uniqueId, c.id);
        EXPECT_STREQ(d.aboutText, "A");
        EXPECT_EQ(d.moduleFlags, c.moduleFlags);
        EXPECT_EQ(d.guiFlags, c.guiFlags);
        EXPECT_EQ(d.sdkVersion, c.facts.sdkVersion);
    }
}

}  // namespace
