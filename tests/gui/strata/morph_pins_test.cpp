// Every pin of the three morph bank builds, row by row: label, direction,
// data type, texts, flags and which pins the DSP object sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morph_test_support.h"
#include "host.h"

namespace {

struct Row {
    std::string label;
    int32_t direction;
    int32_t datatype;
    const char* initialText;  // null: none
    std::string extraText;    // empty: none
    int32_t flags;
};

std::string Numbers(int32_t count) {
    std::string list;
    for (int32_t n = 1; n <= count; ++n) list += (n > 1 ? "," : "") + std::to_string(n);
    return list;
}

// The rows in pin order for a build with `presets` presets.
std::vector<Row> ExpectedRows(int32_t presets) {
    const bool choosing = presets > 1;
    const std::string presetList = Numbers(presets);
    std::vector<Row> rows;
    for (int32_t p = 0; p < presets; ++p) rows.push_back({"ES", DR_INPUT, DT_STRING, nullptr, "", 0x8500});
    rows.push_back({"Morph Time(ms)", DR_INPUT, DT_FSAMPLE, "250.00", "5000,0,5000,0", 0});
    rows.push_back({"Morph Mode", DR_INPUT, DT_CHOICE, "0", "OFF,Smooth=2", 0});
    if (choosing) {
        rows.push_back({"User Preset", DR_INPUT, DT_CHOICE, "0", presetList, 0});
        rows.push_back({"Preset Changes GUI_Preset?", DR_INPUT, DT_CHOICE, "1", "OFF,ON", 0});
    }
    rows.push_back({"Highlight Level #", DR_INPUT, DT_CHOICE, "-1", "OFF=-1," + Numbers(16), 0x4000});
    for (int32_t l = 1; l <= 16; ++l) rows.push_back({"Level " + std::to_string(l), DR_OUT, DT_FSAMPLE, nullptr, "", 0});
    auto gui = [&rows](std::string label, int32_t datatype, std::string list = "", int32_t direction = DR_INPUT) {
        rows.push_back({std::move(label), direction, datatype, nullptr, std::move(list), 0x400});
    };
    if (choosing) {
        gui("User Preset (Edit/Display)", DT_CHOICE, presetList);
        gui("Copy From Preset#", DT_CHOICE, "OFF=-1," + presetList);
    }
    for (int32_t l = 1; l <= 16; ++l) gui("Level " + std::to_string(l), DT_FLOAT32);
    gui("Display Mode", DT_CHOICE, "OFF=-1,Solid,Gap 1, Gap 2");
    gui("Edit Resolution", DT_CHOICE, "Normal,High,Ultra");
    gui("Display Start Level #", DT_CHOICE, Numbers(16));
    gui("# Levels Displayed", DT_CHOICE, "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    gui("Highlight Mode", DT_CHOICE, "OFF=-1,Level,Bar A,Bar B");
    for (const char* element : {"Background", "Level Bars", "Text", "Highlight"}) {
        for (const char* channel : {" Red", " Green", " Blue"}) gui(std::string(element) + channel, DT_INT32);
    }
    for (int32_t l = 1; l <= 16; ++l) gui(std::to_string(l) + " Level Name", DT_STRING, "", DR_SETTING);
    gui("GUI_FX_Mode", DT_CHOICE, "OFF,Blend,Blend+Smooth");
    for (const char* element : {"Background", "Level Bars", "Text", "Highlight"}) {
        gui(std::string(element) + " Alpha (blend)", DT_INT32);
    }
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
    const Build builds[] = {{morph_test::kX32, 32, 115, 53}, {morph_test::kX8, 8, 91, 29}, {morph_test::kSingle, 1, 80, 20}};
    host::Host host;
    for (const Build& b : builds) {
        host::ModuleInstance& module = host.Add(b.name);
        module.StartDsp();
        const std::vector<Row> rows = ExpectedRows(b.presets);
        ASSERT_EQ(rows.size(), b.pins);
        ASSERT_EQ(module.Pins().size(), b.pins) << b.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const host::PinInfo& pin = module.Pin(static_cast<int32_t>(i));
            const Row& row = rows[i];
            SCOPED_TRACE(std::string(b.name) + " pin " + std::to_string(i));
            EXPECT_EQ(pin.label, row.label);
            EXPECT_EQ(pin.direction, row.direction);
            EXPECT_EQ(pin.datatype, row.datatype);
            EXPECT_EQ(pin.hasInitialText, row.initialText != nullptr);
            if (row.initialText) EXPECT_EQ(pin.initialText, row.initialText);
            EXPECT_EQ(pin.hasExtraText, !row.extraText.empty());
            EXPECT_EQ(pin.extraText, row.extraText);
            EXPECT_EQ(pin.flags, row.flags);
            const bool dsp = static_cast<int32_t>(i) < b.dspPins;
            EXPECT_EQ(pin.slot, dsp ? static_cast<int32_t>(i) : -1);
            EXPECT_EQ(pin.variable != nullptr, dsp);
        }
    }
}

}  // namespace
