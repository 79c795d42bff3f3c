/*
 * Builds the label texts from the pin indices on first use and keeps them in static storage, so
 * the pointers handed out stay valid after the call and are not the caller's to free.
 */
#include "lattix_labels.h"

#include <array>
#include <string>

#include "lattix_pins.h"
#include "se_item_list.h"

namespace lattix {

namespace {

std::array<std::string, kLastPin + 1> MakeLabels() {
    std::array<std::string, kLastPin + 1> labels;
    labels[kDataStorePin] = "Data_Store";
    labels[kPresetPin] = "Preset (1-8)";
    static const char* const colourParts[4] = {"Red", "Green", "Blue", "Alpha (blend)"};
    for (int32_t part = 0; part < 4; ++part) {
        labels[kBackgroundRedPin + part] = std::string("Background ") + colourParts[part];
        labels[kBoxRedPin + part] = std::string("Box ") + colourParts[part];
    }
    labels[kDisplayStartPin] = "Display Start Level #";
    labels[kLevelsDisplayedPin] = "# Levels Displayed";
    // Indices count from 0 and labels from 1: pin 2 reads "Switch 1" and pin 139 "Level 64".
    for (int32_t i = 0; i < kSwitchCount; ++i) {
        labels[kFirstSwitchOutputPin + i] = "Switch " + std::to_string(i + 1);
        labels[kFirstLevelPin + i] = "Level " + std::to_string(i + 1);
    }
    return labels;
}

}  // namespace

// An index outside 0 to kLastPin gives an empty string, not null.
const char* PinLabel(int32_t index) {
    static const std::array<std::string, kLastPin + 1> labels = MakeLabels();
    return index >= 0 && index <= kLastPin ? labels[static_cast<size_t>(index)].c_str() : "";
}

const char* PresetList() {
    return NumberItemListText<1, kPresetCount>();
}

const char* DisplayStartList() {
    return NumberItemListText<1, kSwitchCount>();
}

const char* LevelsDisplayedList() {
    // The explicit first value makes the items count from 1, so each value equals the number
    // shown.
    static const std::string list = "1=1," + NumberItemList(2, kSwitchCount);
    return list.c_str();
}

}  // namespace lattix
