// The display's descriptor and its 35 pins, text for text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "lumetrace_pins.h"
#include "pin_rows.h"

namespace {

// Null and "" mean different things in the rows: null says the pin has no such text, "" says it
// has one that is empty, as the initial text of pin 0.
const char* const kNone = nullptr;  // a field left null
// A marker for the long list of pin 1. Its own wording is never expected of a pin; both checks
// below replace it with the result of SampleNumbers().
const char kSampleNumbers[] = "the labels 1 to 255";  // compared by address

struct Row {
    int32_t index;
    const char* label;
    int32_t datatype;
    const char* initialText;
    const char* extraText;
    int32_t flags;
};

std::string SampleNumbers() {
    std::string list;
    // The comma goes before each number but the first, giving "1,2,3" up to "255" with none at the
    // end: 657 digits and 254 commas, 911 characters.
    for (int32_t n = 1; n <= 255; ++n) list += (n > 1 ? "," : "") + std::to_string(n);
    return list;
}

TEST(DisplayDescription, DescriptorAndPinTable) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add("QV_Lumetrace2_GUI");
    const SEModuleDescriptor& d = m.Descriptor();
    EXPECT_STREQ(d.moduleName, "QV_Lumetrace2_GUI");
    EXPECT_STREQ(d.uniqueId, "Lumetrace2_GUI_QV2008");
    EXPECT_STREQ(d.aboutText,
                 "Lumetrace_2\nVer:2.90\n\nDisplays Sample waves or Sections of samples\n\n"
                 "*Note: The Display only updates when 'Playing' in SE");
    EXPECT_EQ(d.moduleFlags, 0x40);
    EXPECT_EQ(d.guiFlags, 0x180);
    EXPECT_EQ(d.sdkVersion, 2240);

    const Row rows[] = {
        {0, ">QV_Vaultbank Link (Option 1)", DT_FSAMPLE, "", kNone, 0},
        {1, "Sample # (Option 1)", DT_CHOICE, "0", kSampleNumbers, 0x4000},
        {2, "Sample Filename (Option 2)", DT_STRING, kNone, "wav", 0x10},
        {3, "Stereo Mode", DT_CHOICE, "1", "Mono,Stereo", 0},
        {4, "Normalise (dBFS)", DT_CHOICE, "0", "OFF,0 dB,-6 dB,-12 dB,-18 dB,-24 dB", 0},
        {5, "LoFi", DT_CHOICE, "1", "OFF=1,1/2=2,1/4=4,1/8=8,1/16=16", 0},
        {6, "Invert", DT_CHOICE, "0", "OFF,ON", 0},
        {7, "Reverse", DT_CHOICE, "0", "Foward,Reverse", 0},
        {8, "Update Rate (Hz)", DT_CHOICE, "20",
         "OFF,5Hz=5,10Hz=10,20Hz=20,30Hz=30,40Hz=40,50Hz=50,60Hz=60,70Hz=70,80Hz=80,90Hz=90,100Hz=100", 0},
        {9, "Start % (Display)", DT_FLOAT32, kNone, kNone, 0x400},
        {10, "Size % (Display)", DT_FLOAT32, kNone, kNone, 0x400},
        {11, "Loop Start %", DT_FLOAT32, kNone, kNone, 0x400},
        {12, "Loop End % (* Not Size!)", DT_FLOAT32, kNone, kNone, 0x400},
        {13, "Background Red", DT_INT32, kNone, "0", 0x400},
        {14, "Background Green", DT_INT32, kNone, "0", 0x400},
        {15, "Background Blue", DT_INT32, kNone, "0", 0x400},
        {16, "Waveform Red", DT_INT32, kNone, "255", 0x400},
        {17, "Waveform Green", DT_INT32, kNone, "255", 0x400},
        {18, "Waveform Blue", DT_INT32, kNone, "255", 0x400},
        {19, "Loop Red", DT_INT32, kNone, "255", 0x400},
        {20, "Loop Green", DT_INT32, kNone, "255", 0x400},
        {21, "Loop Blue", DT_INT32, kNone, "255", 0x400},
        {22, "Display Mode", DT_CHOICE, kNone, "Solid,Line 1,Line 2, Line 3", 0x400},
        {23, "Wave Mode", DT_CHOICE, kNone, "Quick, Peak", 0x400},
        {24, "Display Active", DT_CHOICE, kNone, "OFF,ON", 0x400},
        {25, "GUI_FX_Mode", DT_CHOICE, kNone, "OFF,Blend,Blend+Smooth", 0x400},
        {26, "Background Alpha (blend)", DT_INT32, kNone, kNone, 0x400},
        {27, "Waveform Alpha (blend)", DT_INT32, kNone, kNone, 0x400},
        {28, "Loop Alpha (blend)", DT_INT32, kNone, kNone, 0x400},
        {29, "Shading Red", DT_INT32, kNone, kNone, 0x400},
        {30, "Shading Green", DT_INT32, kNone, kNone, 0x400},
        {31, "Shading Blue", DT_INT32, kNone, kNone, 0x400},
        {32, "Shading Alpha (blend)", DT_INT32, kNone, kNone, 0x400},
        {33, "Shading X%", DT_INT32, kNone, kNone, 0x400},
        {34, "Shading Y%", DT_INT32, kNone, kNone, 0x400},
    };
    // Must hold before the loop, which looks pins up by the index in each row.
    ASSERT_EQ(m.Pins().size(), sizeof rows / sizeof rows[0]);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const host::PinInfo& pin = m.Pin(row.index);
        EXPECT_EQ(pin.label, row.label);
        EXPECT_EQ(pin.datatype, row.datatype);
        EXPECT_EQ(pin.direction, DR_INPUT);
        EXPECT_EQ(pin.flags, row.flags);
        // Presence is checked apart from the content, so that a missing text and an empty one
        // cannot pass for each other: pin 0 must have an initial text, pin 2 must not.
        EXPECT_EQ(pin.hasInitialText, row.initialText != kNone);
        if (row.initialText) {
            EXPECT_EQ(pin.initialText, row.initialText);
        }
        EXPECT_EQ(pin.hasExtraText, row.extraText != kNone);
        // The marker has to be tested first. It is not null, so the general branch would otherwise
        // compare its wording with the pin's list.
        if (row.extraText == kSampleNumbers) {
            EXPECT_EQ(pin.extraText, SampleNumbers());
        } else if (row.extraText) {
            EXPECT_EQ(pin.extraText, row.extraText);
        }
        // Pins 0 to 8 are bound to the DSP object and keep their index as slot.
        EXPECT_EQ(pin.variable != nullptr, row.index <= 8);
        // Pin 8 has slot 8, while pin 9 and those after it have -1.
        EXPECT_EQ(pin.slot, row.index <= 8 ? row.index : -1);
    }

    // The same rows through the shared row check, which names every differing field.
    const std::string numbers = SampleNumbers();
    // These rows carry no index, so only their position ties them to a pin; the rows above must
    // therefore stay in ascending order without gaps. The number list is a named string because
    // the pointer from c_str() is good only while that string lives.
    std::vector<test_support::PinRow> table;
    for (const Row& row : rows)
        table.push_back({row.label, DR_INPUT, row.datatype, row.initialText,
                         row.extraText == kSampleNumbers ? numbers.c_str() : row.extraText, row.flags});
    // Ties the table to the module's own pin constant, so that adding a pin means changing both.
    ASSERT_EQ(table.size(), static_cast<size_t>(lumetrace::kPinCount));
    EXPECT_TRUE(test_support::PinsMatch(m, table));
}

}  // namespace
