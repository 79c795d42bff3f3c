// The morph bank's descriptor and pin descriptions, the same in every build
// but for the pin numbers and the two preset lists.
#pragma once

#include <cstdio>
#include <string>

#include "morph_pins.h"
#include "gui/fx_mode.h"
#include "se_item_list.h"
#include "se_plugin.h"

namespace strata {

// Describes the morph bank to the host at two levels: one function fills the module descriptor
// from a build's two strings, the other fills one pin's properties per call. The pin function
// compares the index with the positions that MorphPins derives from the preset count, so one chain
// of tests serves every bank size. Text is handed over as bare pointers, which literals and static
// strings keep valid; numbered labels share a single buffer and last only until the next one is
// formatted.
constexpr const char* kMorphAboutText =
    "Strata Settings with Morph & User Presets\n"
    "Ver:2.91\n"
    "\n"
    "Set ShadingX or ShadingY to '1000 + %' for Global shading";

// Both pointers are copied into the descriptor as they are, so the strings must live as long as
// the descriptor is used.
struct MorphBuild {
    const char* moduleName;
    const char* uniqueId;
};

inline void FillMorphDescriptor(SEModuleDescriptor* descriptor, const MorphBuild& build) {
    descriptor->moduleName = build.moduleName;
    descriptor->uniqueId = build.uniqueId;
    descriptor->aboutText = kMorphAboutText;
    descriptor->moduleFlags = MODULE_FLAG_200;
    descriptor->guiFlags = GUI_FLAG_DRAWS | GUI_FLAG_100;
    descriptor->sdkVersion = SDK_VERSION_2240;
}

// "1,2,...,presets", or with an "OFF=-1," first.
inline std::string PresetList(int32_t presets, bool withOff) {
    // Three presets with OFF give "OFF=-1,1,2,3". Counting goes on from -1, so item "1" has the
    // value 0 with or without OFF.
    const std::string numbers = NumberItemList(1, presets);
    if (!withOff) return numbers;
    // An empty number list gets no comma, which would otherwise add a blank item.
    return numbers.empty() ? "OFF=-1" : "OFF=-1," + numbers;
}

// A run's label with its number, counting from 1, in the library's one
// label buffer, which the next formatted label overwrites.
inline const char* RunLabel(const char* format, int32_t number) {
    // Static because the caller keeps the returned pointer in the pin's properties after this
    // function ends.
    static char label[48];
    // The formats use %0.0f, so the number must be passed as a double; 3 with "Level %0.0f" gives
    // "Level 3".
    std::snprintf(label, sizeof label, format, static_cast<double>(number));
    return label;
}

// Describes pin `index`; `variables` gives the DSP variable of a DSP-side
// pin (null for GUI pins). False past the last pin.
template <int32_t Presets, class Variables>
bool DescribeMorphPin(int32_t index, SEPinProperties* p, Variables&& variables) {
    static constexpr MorphPins pins(Presets);
    // Built once per preset count and never changed, so the c_str() pointers given out below stay
    // valid.
    static const std::string presetList = PresetList(Presets, false);
    static const std::string presetListWithOff = PresetList(Presets, true);
    // The order must match the twelve consecutive pins from backgroundRed: offset 4 is "Level Bars
    // Green".
    static const char* const colourLabels[12] = {
        "Background Red", "Background Green", "Background Blue", "Level Bars Red", "Level Bars Green",
        "Level Bars Blue", "Text Red",        "Text Green",      "Text Blue",      "Highlight Red",
        "Highlight Green", "Highlight Blue"};
    static const char* const alphaLabels[4] = {"Background Alpha (blend)", "Level Bars Alpha (blend)",
                                               "Text Alpha (blend)", "Highlight Alpha (blend)"};
    static const char* const shadingLabels[6] = {"Shading Red", "Shading Green", "Shading Blue",
                                                 "Shading Alpha (blend)", "Shading X%", "Shading Y%"};
    // A refused index leaves the properties untouched.
    if (index < 0 || index >= pins.count) return false;
    p->variable = variables(index);
    p->direction = DR_INPUT;
    // Starts as a GUI input; the branches for DSP-side pins replace these flags.
    p->flags = IO_UI_COMMUNICATION;
    auto gui = [p](int32_t datatype, const char* label, const char* list = nullptr) {
        p->datatype = datatype;
        p->label = label;
        p->extraText = list;
    };
    if (pins.IsPresetText(index)) {
        p->datatype = DT_STRING;
        p->label = "ES";
        // The GUI object writes this text and the DSP object reads it, so the pin belongs to both
        // sides.
        p->flags = IO_UI_AND_DSP | IO_UI_COMMUNICATION | IO_PRIVATE;
    } else if (index == pins.morphTime) {
        p->datatype = DT_FSAMPLE;
        p->label = "Morph Time(ms)";
        p->initialText = "250.00";
        p->extraText = "5000,0,5000,0";
        p->flags = 0;
    } else if (index == pins.morphMode) {
        p->datatype = DT_CHOICE;
        p->label = "Morph Mode";
        p->initialText = "0";
        // OFF is 0 and Smooth is 2; the list has no item for 1.
        p->extraText = "OFF,Smooth=2";
        p->flags = 0;
    } else if (index == pins.userPreset) {
        p->datatype = DT_CHOICE;
        p->label = "User Preset";
        p->initialText = "0";
        p->extraText = presetList.c_str();
        p->flags = 0;
    } else if (index == pins.presetChangesGui) {
        p->datatype = DT_CHOICE;
        p->label = "Preset Changes GUI_Preset?";
        p->initialText = "1";
        p->extraText = "OFF,ON";
        p->flags = 0;
    } else if (index == pins.highlightLevel) {
        p->datatype = DT_CHOICE;
        p->label = "Highlight Level #";
        p->initialText = "-1";
        // Item "1" is 0 and "16" is 15, which leaves -1 free for OFF.
        p->extraText = "OFF=-1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
        p->flags = IO_HOST_FLAG_4000;
    } else if (pins.IsOutput(index)) {
        p->direction = DR_OUT;
        p->datatype = DT_FSAMPLE;
        p->label = RunLabel("Level %0.0f", index - pins.firstOutput + 1);
        p->flags = 0;
    } else if (index == pins.editPreset) {
        gui(DT_CHOICE, "User Preset (Edit/Display)", presetList.c_str());
    } else if (index == pins.copyFrom) {
        gui(DT_CHOICE, "Copy From Preset#", presetListWithOff.c_str());
    } else if (pins.IsLevel(index)) {
        gui(DT_FLOAT32, RunLabel("Level %0.0f", index - pins.firstLevel + 1));
    } else if (index == pins.displayMode) {
        gui(DT_CHOICE, "Display Mode", "OFF=-1,Solid,Gap 1, Gap 2");
    } else if (index == pins.editResolution) {
        gui(DT_CHOICE, "Edit Resolution", "Normal,High,Ultra");
    } else if (index == pins.displayStart) {
        gui(DT_CHOICE, "Display Start Level #", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    } else if (index == pins.levelsDisplayed) {
        // "1=1" makes each value the count itself, unlike the start list above, where "1" is 0.
        gui(DT_CHOICE, "# Levels Displayed", "1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    } else if (index == pins.highlightMode) {
        gui(DT_CHOICE, "Highlight Mode", "OFF=-1,Level,Bar A,Bar B");
    } else if (index >= pins.backgroundRed && index < pins.backgroundRed + 12) {
        gui(DT_INT32, colourLabels[index - pins.backgroundRed]);
    } else if (pins.IsLevelName(index)) {
        p->direction = DR_SETTING;
        gui(DT_STRING, RunLabel("%0.0f Level Name", index - pins.firstLevelName + 1));
    } else if (index == pins.fxMode) {
        gui(DT_CHOICE, platform::kFxModeLabel, platform::kFxModeList);
    } else if (index >= pins.backgroundAlpha && index <= pins.highlightAlpha) {
        gui(DT_INT32, alphaLabels[index - pins.backgroundAlpha]);
    } else {
        // Takes whatever is left, which must be the six pins from shadingRed; a new kind of pin
        // needs its own branch before this one.
        gui(DT_INT32, shadingLabels[index - pins.shadingRed]);
    }
    return true;
}

}  // namespace strata
