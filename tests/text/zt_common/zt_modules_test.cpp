// What the three ZT_ modules share: the descriptor built at run time, GUI
// pins only, and a DSP object that sleeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"

namespace {

struct PinRow {
    const char* label;
    int32_t direction;
    int32_t datatype;
    int32_t flags;
    const char* initialText;  // null: none
    const char* extraText;    // null: none
};

struct ModuleCase {
    const char* plugin;
    const char* identifier;
    const char* about;
    std::vector<PinRow> pins;
};

const ModuleCase kModules[] = {
    {"ZT_Folderscan1",
     "kelbrun ZT_Folderscan1 1.0.3+",
     "ZT_Folderscan1 module v1.0.3",
     {
         {"Selection", DR_INPUT, DT_CHOICE, 0x10400, nullptr, nullptr},
         {"Directory", DR_OUT, DT_STRING, 0x10400, nullptr, nullptr},
         {"File Extension", DR_INPUT, DT_STRING, 0x400, ".wav", nullptr},
         {"Path\\Filename", DR_INPUT, DT_STRING, 0x400, nullptr, nullptr},
         {"Path\\Filename", DR_OUT, DT_STRING, 0x400, nullptr, nullptr},
         {"Index", DR_OUT, DT_INT32, 0x400, nullptr, nullptr},
         {"Scroll Max", DR_INPUT, DT_FLOAT32, 0x400, nullptr, nullptr},
         {"Hide File Ext", DR_SETTING, DT_SWITCH, 0x400, nullptr, nullptr},
     }},
    {"ZT_Slotrow-Text",
     "kelbrun ZT_Slotrow-Text 1.0+",
     "ZT_Slotrow-Text module v1.0.1",
     {
         {"Input", DR_INPUT, DT_STRING, 0x30502, nullptr, nullptr},
         {"Input", DR_INPUT, DT_STRING, 0x30500, nullptr, nullptr},
         {"Input", DR_INPUT, DT_STRING, 0x400, nullptr, nullptr},
         {"Read Index", DR_INPUT, DT_FLOAT32, 0x400, nullptr, nullptr},
         {"Write Index", DR_INPUT, DT_FLOAT32, 0x400, nullptr, nullptr},
         {"Write", DR_INPUT, DT_SWITCH, 0x400, nullptr, nullptr},
         {"Clear", DR_INPUT, DT_SWITCH, 0x400, nullptr, nullptr},
         {"Output", DR_INPUT, DT_STRING, 0x400, nullptr, nullptr},
         {"Output", DR_OUT, DT_STRING, 0x400, nullptr, nullptr},
         {"Mode", DR_SETTING, DT_CHOICE, 0x400, nullptr, "Global,Per Patch"},
     }},
    {"ZT_Beaconrow_B",
     "kelbrun ZT_Beaconrow_B 1.0+",
     "ZT_Beaconrow_B module v1.0",
     {
         {"Index", DR_INPUT, DT_FLOAT32, 0x400, nullptr, nullptr},
         {"Control#", DR_INPUT, DT_CHOICE, 0x400, nullptr, "range:0,350"},
         {"Value", DR_OUT, DT_FLOAT32, 0x400, nullptr, nullptr},
         {"Array Size", DR_SETTING, DT_INT32, 0x400, nullptr, nullptr},
         {"Shared Memory ID", DR_SETTING, DT_STRING, 0x400, nullptr, nullptr},
     }},
};

TEST(ZtModules, DescriptorIsBuiltFromNameAndVersion) {
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        SEModuleDescriptor d;
        std::memset(&d, 0, sizeof d);
        d.moduleFlags = 0x7777;
        ASSERT_EQ(m.Library().GetModuleProperties(0, &d), 1);
        EXPECT_STREQ(d.moduleName, c.plugin);
        EXPECT_STREQ(d.uniqueId, c.identifier);
        EXPECT_STREQ(d.aboutText, c.about);
        EXPECT_EQ(d.moduleFlags, 0x7777) << "left as the host passed it";
        EXPECT_EQ(d.guiFlags, GUI_FLAG_100);
        EXPECT_EQ(d.sdkVersion, 2230);

        // Later requests reuse the same buffer.
        SEModuleDescriptor again;
        std::memset(&again, 0, sizeof again);
        m.Library().GetModuleProperties(0, &again);
        EXPECT_EQ(again.uniqueId, d.uniqueId);
        EXPECT_EQ(m.Library().GetModuleProperties(1, &again), 0);
    }
}

TEST(ZtModules, GuiPinsOnlyAndTheDspObjectSleeps) {
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        ASSERT_EQ(m.Pins().size(), c.pins.size());
        for (size_t i = 0; i < c.pins.size(); ++i) {
            SCOPED_TRACE(i);
            const host::PinInfo& pin = m.Pin(static_cast<int32_t>(i));
            const PinRow& row = c.pins[i];
            EXPECT_EQ(pin.label, row.label);
            EXPECT_EQ(pin.direction, row.direction);
            EXPECT_EQ(pin.datatype, row.datatype);
            EXPECT_EQ(pin.flags, row.flags);
            EXPECT_EQ(pin.slot, -1);
            EXPECT_EQ(pin.hasInitialText, row.initialText != nullptr);
            EXPECT_EQ(pin.initialText, row.initialText ? row.initialText : "");
            EXPECT_EQ(pin.hasExtraText, row.extraText != nullptr);
            EXPECT_EQ(pin.extraText, row.extraText ? row.extraText : "");
        }
        m.StartDsp();
        h.Run(256);
        EXPECT_TRUE(m.Asleep());
        EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
        EXPECT_TRUE(m.Statuses().empty());
    }
}

}  // namespace
