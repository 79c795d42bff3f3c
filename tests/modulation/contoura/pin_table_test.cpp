// What both builds tell the host: descriptor and complete pin tables.
#include <deque>
#include <string>
#include <vector>

#include "envelope_fixture.h"
#include "pin_rows.h"

namespace contoura_test {
namespace {

// Checks what each build in kBuilds declares to the host against literal strings and numbers,
// without starting the DSP or running samples. One test covers the descriptor and its help text.
// The other compares the pin table with rows whose indices come from Pins, so a fault in either
// the module or that index helper shows up. Both tests add a fresh module to their own host, so no
// state passes between them.
class PinTable : public testing::TestWithParam<Build> {};

TEST_P(PinTable, DescriptorOfTheBuild) {
    host::Host h;
    host::ModuleInstance& m = h.Add(GetParam().plugin);
    const SEModuleDescriptor& d = m.Descriptor();
    const std::string n = std::to_string(GetParam().stages);
    // The stage count is the only part of the name and id that varies; wrapping in std::string
    // makes the comparison go by content, not by pointer.
    EXPECT_EQ(std::string(d.moduleName), "QV_Contoura_" + n);
    EXPECT_EQ(std::string(d.uniqueId), "Contoura_" + n + "_Stage_v3_QV2008");
    EXPECT_EQ(d.moduleFlags, 0x200);
    EXPECT_EQ(d.sdkVersion, 2240);
    const std::string about = d.aboutText;
    // Searching backwards from position 0 can only match at position 0, so a result of 0 means the
    // text starts with this passage.
    EXPECT_EQ(about.rfind("Independent Multi-Stage Envelope Generator with Repeat & One_shot capability\nVer:4.00\n\n"
                          "Each stage has Independent Level/Time and Shape (Contour)\n", 0),
              0u);
    EXPECT_NE(about.find("\n\nGate/Trigger: When High (non zero)"), std::string::npos);
    EXPECT_NE(about.find("\n   PickUp: Uses the Last envelope output level\n"), std::string::npos);
    // The expected tail is 15 characters, newline included. On a text shorter than that the
    // subtraction would wrap and substr would throw.
    EXPECT_EQ(about.substr(about.size() - 15), "Active: Off,On\n");
    // The whole text must match; the partial checks above help to show which section differs when
    // it does not.
    EXPECT_EQ(about,
              "Independent Multi-Stage Envelope Generator with Repeat & One_shot capability\n"
              "Ver:4.00\n"
              "\n"
              "Each stage has Independent Level/Time and Shape (Contour)\n"
              "This envelope has a variable Sustain stage with stage Repeating capability\n"
              "For a 'one-shot' envelope set:- 'Sustain Stage'=OFF and 'Repeat From Stage'= OFF\n"
              "For an 'All repeating' envelope set:- 'Sustain Stage'= OFF and 'Repeat From Stage'= Start\n"
              "\n"
              "Gate/Trigger: When High (non zero) the Envelope will trigger and repeat if required until "
              "released (Off)\n"
              "Time Scaler: Adjusts all stage times by this ratio - for Keyboard tracking etc\n"
              "Sustain Stage: Sets which stage is 'sustained' (Held) while the Gate is High\n"
              "   OFF: no sustain stage - the envelope will continue to the end\n"
              "Repeat From Stage: If set the envelope will go back to this stage when the 'Sustain Stage' "
              "point is reached\n"
              "   If 'Sustain_Stage' is OFF the envelope will repeat from this stage when the envelope ends\n"
              "ReTrigger/Repeat Mode: ReStart: Uses the Level set in the envelope\n"
              "   PickUp: Uses the Last envelope output level\n"
              "Fast Gate/Osc Mode: Set to ON *Only* if triggering the Envelope at *Audio Rates*\n"
              "   Output stays 'Running' and module uses less CPU\n"
              "Active: Off,On\n");
    EXPECT_EQ(d.guiFlags, 0);
}

TEST_P(PinTable, EveryPinInOrder) {
    host::Host h;
    host::ModuleInstance& m = h.Add(GetParam().plugin);
    const Pins pins{GetParam().stages};
    const int32_t n = pins.stages;
    const std::vector<host::PinInfo>& table = m.Pins();
    // Seven leading pins, three per stage and eight trailing ones: 63 for 16 stages. This is an
    // ASSERT because the unchecked indexing further down relies on the size.
    ASSERT_EQ(table.size(), static_cast<size_t>(3 * n + 15));
    ASSERT_EQ(table.size(), static_cast<size_t>(pins.Count()));  // the pins header agrees with the build

    // An entry without a number takes the previous value plus one. "1=1" is therefore needed after
    // OFF=-1, or stage 1 would get the value 0; in the repeat list Start takes that 0 and stage 1
    // follows as 1.
    const std::string sustainList = n == 16 ? "OFF=-1,1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15" : "OFF=-1,1=1,2,3,4,5,6,7";
    const std::string repeatList =
        n == 16 ? "OFF=-1,Start,1,2,3,4,5,6,7,8,9,10,11,12,13,14" : "OFF=-1,Start,1,2,3,4,5,6";
    // Fourteen entries without numbers, so the values run from 0 (Linear) to 13 (Step).
    const char* shapeList =
        "Linear,Exp,Inv.Exp,Exp2,Inv.Exp2,Root,Inv.Root,Exp.Root,Inv.Exp.Root,S_Crv,Inv.S_Crv,S_Crv2,Inv.S_Crv2,Step";
    // The rows keep raw pointers into sustainList and repeatList, so both strings must stay alive
    // and unchanged until the last use of rows.
    std::vector<test_support::IndexedPinRow> rows = {
        {0, {"Gate/Trigger", DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0}},
        {1, {"Time Scaler (Ratio)", DR_INPUT, DT_FSAMPLE, "1.00", "2,0,2,0", 0}},
        {2, {"Level Scaler (*Latched)", DR_INPUT, DT_FSAMPLE, "10.00", nullptr, 0}},
        {3, {"Env.Out", DR_OUT, DT_FSAMPLE, nullptr, nullptr, 0}},
        {4, {"Sustain Stage", DR_INPUT, DT_CHOICE, "3", sustainList.c_str(), 0}},
        {5, {"Repeat From Stage", DR_INPUT, DT_CHOICE, "-1", repeatList.c_str(), 0}},
        {6, {"Start Level", DR_INPUT, DT_FSAMPLE, "0.0", "10,-10,10,-10", 0}},
        {pins.TimeMode(), {"Time Mode", DR_INPUT, DT_CHOICE, "0", "Time(s),Time(ms)", 0}},
        {pins.RetriggerMode(), {"ReTrigger Mode", DR_INPUT, DT_CHOICE, "0", "ReStart,PickUp", IO_HOST_FLAG_4000}},
        {pins.RepeatMode(), {"Repeat Mode", DR_INPUT, DT_CHOICE, "0", "ReStart,PickUp", 0}},
        {pins.GateMode(), {"Gate Mode", DR_INPUT, DT_CHOICE, "0", "Release,Hold", 0}},
        {pins.FastMode(), {"Fast Gate/Osc Mode", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0}},
        {pins.Active(), {"Active", DR_INPUT, DT_CHOICE, "0", "OFF,ON", 0}},
        {pins.DisplayRate(), {"Display Update Rate", DR_INPUT, DT_CHOICE, "1", "Slow,Med,Fast", 0}},
        {pins.Info(), {"QV_Envelope Info>", DR_OUT, DT_INT32, nullptr, nullptr, IO_UI_COMMUNICATION}},
    };
    // A deque does not move its elements when it grows at the end. In a vector, reallocation could
    // move short strings and leave earlier c_str() pointers dangling.
    std::deque<std::string> labels;  // the stage pins' labels, kept while the rows point at them
    for (int32_t k = 1; k <= n; ++k) {
        const char* level = labels.emplace_back("Level " + std::to_string(k)).c_str();
        const char* time = labels.emplace_back("Time " + std::to_string(k)).c_str();
        const char* shape = labels.emplace_back("Shape " + std::to_string(k)).c_str();
        // Each row carries its own index, so the stage rows can follow the trailing pins here
        // whatever their place in the table.
        rows.push_back({pins.Level(k), {level, DR_INPUT, DT_FSAMPLE, "0.0", "10,-10,10,-10", 0}});
        rows.push_back({pins.Time(k), {time, DR_INPUT, DT_FSAMPLE, "0.0", nullptr, 0}});
        rows.push_back({pins.Shape(k), {shape, DR_INPUT, DT_CHOICE, "0", shapeList, 0}});
    }
    EXPECT_TRUE(test_support::PinsMatchAt(m, rows));
    // Compares two truth values: the info pin must have no variable, and every other listed pin
    // must have one.
    for (const test_support::IndexedPinRow& row : rows)
        EXPECT_EQ(table.at(static_cast<size_t>(row.index)).variable == nullptr, row.index == pins.Info()) << row.index;
    for (int32_t k = 1; k <= n; ++k) {
        EXPECT_EQ(table[static_cast<size_t>(pins.Level(k))].label, "Level " + std::to_string(k));
        EXPECT_EQ(table[static_cast<size_t>(pins.Time(k))].label, "Time " + std::to_string(k));
        EXPECT_EQ(table[static_cast<size_t>(pins.Shape(k))].label, "Shape " + std::to_string(k));
    }
    // One less than the pin count: 62 slots for the 63 pins of 16 stages.
    EXPECT_EQ(m.SlotCount(), 3 * n + 14);  // the info pin is GUI-only
}

INSTANTIATE_TEST_SUITE_P(Builds, PinTable, testing::ValuesIn(kBuilds), BuildName);

}  // namespace
}  // namespace contoura_test
