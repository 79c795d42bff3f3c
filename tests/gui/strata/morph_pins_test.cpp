// Every pin of the three morph bank builds, row by row: label, direction,
// data type, texts, flags and which pins the DSP object sees.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "morph_test_support.h"
#include "host.h"
#include "pin_rows.h"

namespace {

// Builds a list such as "1,2,3" for a count of 3. The comma goes before each number but the first,
// so none trails at the end.
std::string Numbers(int32_t count) {
    std::string list;
    for (int32_t n = 1; n <= count; ++n) list += (n > 1 ? "," : "") + std::to_string(n);
    return list;
}

// The rows in pin order for a build with `presets` presets; the texts live
// in `texts`, which the rows point into.
std::vector<test_support::PinRow> ExpectedRows(int32_t presets, std::deque<std::string>& texts) {
    // The single build has neither the two preset pins of the DSP part nor the selection and copy
    // pins of the GUI part, four in total.
    const bool choosing = presets > 1;
    // The rows keep bare pointers into these strings. A deque leaves its elements in place when it
    // grows at the end; a vector could move them and leave the pointers dangling.
    auto text = [&texts](std::string t) { return texts.emplace_back(std::move(t)).c_str(); };
    const char* presetList = text(Numbers(presets));
    std::vector<test_support::PinRow> rows;
    for (int32_t p = 0; p < presets; ++p) rows.push_back({"ES", DR_INPUT, DT_STRING, nullptr, nullptr, 0x8500});
    rows.push_back({"Morph Time(ms)", DR_INPUT, DT_FSAMPLE, "250.00", "5000,0,5000,0", 0});
    // The list skips a number: OFF is 0 and Smooth is 2, with no entry for 1.
    rows.push_back({"Morph Mode", DR_INPUT, DT_CHOICE, "0", "OFF,Smooth=2", 0});
    if (choosing) {
        rows.push_back({"User Preset", DR_INPUT, DT_CHOICE, "0", presetList, 0});
        rows.push_back({"Preset Changes GUI_Preset?", DR_INPUT, DT_CHOICE, "1", "OFF,ON", 0});
    }
    rows.push_back({"Highlight Level #", DR_INPUT, DT_CHOICE, "-1", text("OFF=-1," + Numbers(16)), 0x4000});
    for (int32_t l = 1; l <= 16; ++l) {
        rows.push_back({text("Level " + std::to_string(l)), DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0});
    }
    // Appends a pin that only the GUI object uses: the flag 0x400 and no default text.
    auto gui = [&rows](const char* label, int32_t datatype, const char* list = nullptr, int32_t direction = DR_INPUT) {
        rows.push_back({label, direction, datatype, nullptr, list, 0x400});
    };
    if (choosing) {
        gui("User Preset (Edit/Display)", DT_CHOICE, presetList);
        gui("Copy From Preset#", DT_CHOICE, text("OFF=-1," + Numbers(presets)));
    }
    for (int32_t l = 1; l <= 16; ++l) gui(text("Level " + std::to_string(l)), DT_FLOAT32);
    gui("Display Mode", DT_CHOICE, "OFF=-1,Solid,Gap 1, Gap 2");
    gui("Edit Resolution", DT_CHOICE, "Normal,High,Ultra");
    gui("Display Start Level #", DT_CHOICE, text(Numbers(16)));
    // The "1=1" makes the value equal to the number of levels. The start list above has no such
    // entry, so there the value 0 stands for level 1.
    gui("# Levels Displayed", DT_CHOICE, "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    gui("Highlight Mode", DT_CHOICE, "OFF=-1,Level,Bar A,Bar B");
    for (const char* element : {"Background", "Level Bars", "Text", "Highlight"}) {
        for (const char* channel : {" Red", " Green", " Blue"}) gui(text(std::string(element) + channel), DT_INT32);
    }
    for (int32_t l = 1; l <= 16; ++l) gui(text(std::to_string(l) + " Level Name"), DT_STRING, nullptr, DR_SETTING);
    gui("GUI_FX_Mode", DT_CHOICE, "OFF,Blend,Blend+Smooth");
    for (const char* element : {"Background", "Level Bars", "Text", "Highlight"}) {
        gui(text(std::string(element) + " Alpha (blend)"), DT_INT32);
    }
    // Shading keeps its alpha next to its colours, unlike the four elements above, whose alphas
    // form a group after the mode pin.
    for (const char* label : {"Shading Red", "Shading Green", "Shading Blue", "Shading Alpha (blend)", "Shading X%",
                              "Shading Y%"}) {
        gui(label, DT_INT32);
    }
    return rows;
}

TEST(MorphPins, EveryRowOfEveryBuild) {
    struct Build {
        const char* name;
        int32_t presets;
        size_t pins;
        int32_t dspPins;  // pins 0 to dspPins - 1 have a slot of their own number
    };
    // For 32 presets the DSP part is 32 texts, 5 control pins and 16 outputs, 53 in total, and 62
    // GUI pins make 115. The single build has 20 and 60, as each part lacks two pins.
    const Build builds[] = {{morph_test::kX32, 32, 115, 53}, {morph_test::kX8, 8, 91, 29}, {morph_test::kSingle, 1, 80, 20}};
    host::Host host;
    for (const Build& b : builds) {
        host::ModuleInstance& module = host.Add(b.name);
        // Slots and variables belong to the DSP object, so it has to be started before they are
        // checked below.
        module.StartDsp();
        std::deque<std::string> texts;
        const std::vector<test_support::PinRow> rows = ExpectedRows(b.presets, texts);
        // Checks the expected table itself first, so that a mistake in it is not taken for one in
        // the module. The next check keeps the loop from asking for pins that do not exist.
        ASSERT_EQ(rows.size(), b.pins);
        ASSERT_EQ(module.Pins().size(), b.pins) << b.name;
        EXPECT_TRUE(test_support::PinsMatch(module, rows)) << b.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const host::PinInfo& pin = module.Pin(static_cast<int32_t>(i));
            SCOPED_TRACE(std::string(b.name) + " pin " + std::to_string(i));
            const bool dsp = static_cast<int32_t>(i) < b.dspPins;
            // Pins of the DSP part come first and without gaps, so slot and pin number agree. The
            // GUI pins after them must have slot -1 and no variable.
            EXPECT_EQ(pin.slot, dsp ? static_cast<int32_t>(i) : -1);
            EXPECT_EQ(pin.variable != nullptr, dsp);
        }
    }
}

}  // namespace
