// What the three ZT_ modules share: the descriptor built at run time, GUI
// pins only, and a DSP object that sleeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "pin_rows.h"

namespace {

// Expected values for one module. The plugin name is used twice: to add the module to the host and
// as the expected moduleName.
struct ModuleCase {
    const char* plugin;
    // Written out in full because its version can differ from the one in the about text:
    // ZT_Slotrow-Text has "1.0+" here and "v1.0.1" there.
    const char* identifier;
    const char* about;
    std::vector<test_support::PinRow> pins;
};

// A label does not identify a pin. ZT_Slotrow-Text has three "Input" rows that differ only in
// their flags (0x30502, 0x30500 and 0x400), so rows must keep the order of the module's pins.
const ModuleCase kModules[] = {
    {"ZT_Folderscan1",
     "kelbrun ZT_Folderscan1 1.0.3+",
     "ZT_Folderscan1 module v1.0.3",
     {
         {"Selection", DR_INPUT, DT_CHOICE, nullptr, nullptr, 0x10400},
         {"Directory", DR_OUT, DT_STRING, nullptr, nullptr, 0x10400},
         {"File Extension", DR_INPUT, DT_STRING, ".wav", nullptr, 0x400},
         {"Path\\Filename", DR_INPUT, DT_STRING, nullptr, nullptr, 0x400},
         {"Path\\Filename", DR_OUT, DT_STRING, nullptr, nullptr, 0x400},
         {"Index", DR_OUT, DT_INT32, nullptr, nullptr, 0x400},
         {"Scroll Max", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400},
         {"Hide File Ext", DR_SETTING, DT_SWITCH, nullptr, nullptr, 0x400},
     }},
    {"ZT_Slotrow-Text",
     "kelbrun ZT_Slotrow-Text 1.0+",
     "ZT_Slotrow-Text module v1.0.1",
     {
         {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, 0x30502},
         {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, 0x30500},
         {"Input", DR_INPUT, DT_STRING, nullptr, nullptr, 0x400},
         {"Read Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400},
         {"Write Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400},
         {"Write", DR_INPUT, DT_SWITCH, nullptr, nullptr, 0x400},
         {"Clear", DR_INPUT, DT_SWITCH, nullptr, nullptr, 0x400},
         {"Output", DR_INPUT, DT_STRING, nullptr, nullptr, 0x400},
         {"Output", DR_OUT, DT_STRING, nullptr, nullptr, 0x400},
         {"Mode", DR_SETTING, DT_CHOICE, nullptr, "Global,Per Patch", 0x400},
     }},
    {"ZT_Beaconrow_B",
     "kelbrun ZT_Beaconrow_B 1.0+",
     "ZT_Beaconrow_B module v1.0",
     {
         {"Index", DR_INPUT, DT_FLOAT32, nullptr, nullptr, 0x400},
         {"Control#", DR_INPUT, DT_CHOICE, nullptr, "range:0,350", 0x400},
         {"Value", DR_OUT, DT_FLOAT32, nullptr, nullptr, 0x400},
         {"Array Size", DR_SETTING, DT_INT32, nullptr, nullptr, 0x400},
         {"Shared Memory ID", DR_SETTING, DT_STRING, nullptr, nullptr, 0x400},
     }},
};

TEST(ZtModules, DescriptorIsBuiltFromNameAndVersion) {
    for (const ModuleCase& c : kModules) {
        // Names the module in a failure message, since the same checks run for all rows.
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        SEModuleDescriptor d;
        std::memset(&d, 0, sizeof d);
        // Set after the memset and before the call. With a zero here, a module that wrote 0 could
        // not be told from one that left the field alone.
        d.moduleFlags = 0x7777;
        // Index 0 must succeed before the fields are worth comparing.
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
        // Compares the two pointers, not the characters: an equal text in a second buffer would
        // fail.
        EXPECT_EQ(again.uniqueId, d.uniqueId);
        // Each library describes a single module, so index 1 is answered with 0.
        EXPECT_EQ(m.Library().GetModuleProperties(1, &again), 0);
    }
}

TEST(ZtModules, GuiPinsOnlyAndTheDspObjectSleeps) {
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        ASSERT_EQ(m.Pins().size(), c.pins.size());
        EXPECT_TRUE(test_support::PinsMatch(m, c.pins));
        // A slot of -1 marks a pin without a place on the DSP side; a single pin with a real slot
        // would break the "GUI pins only" rule.
        for (const host::PinInfo& pin : m.Pins()) EXPECT_EQ(pin.slot, -1) << pin.index;
        m.StartDsp();
        h.Run(256);
        EXPECT_TRUE(m.Asleep());
        // Exactly one sleep request in 256 samples: the object goes to sleep once and does not ask
        // again.
        EXPECT_EQ(m.CountDsp(DSPREQ_SLEEP), 1);
        EXPECT_TRUE(m.Statuses().empty());
    }
}

// The order the host sees at start: the pin set-up asks for the pin count
// first, and only then is the sleeping process chosen.
TEST(ZtModules, StartSetsUpPinsBeforeChoosingTheSleepingProcess) {
    for (const ModuleCase& c : kModules) {
        SCOPED_TRACE(c.plugin);
        host::Host h;
        host::ModuleInstance& m = h.Add(c.plugin);
        m.StartDsp();
        // Declared inside the loop so that each module starts with an empty list.
        std::vector<int32_t> order;
        for (const host::Request& r : m.DspRequests())
            if (r.opcode == DSPREQ_PIN_COUNT || r.opcode == DSPREQ_PROCESS_CHANGED) order.push_back(r.opcode);
        // The whole list is compared, so a repeated pin count or process change fails as well as a
        // swapped order. Other opcodes are filtered out and may come anywhere.
        EXPECT_EQ(order, (std::vector<int32_t>{DSPREQ_PIN_COUNT, DSPREQ_PROCESS_CHANGED}));
    }
}

}  // namespace
