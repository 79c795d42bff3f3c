#include "lattix_labels.h"

#include <array>
#include <string>

#include "lattix_pins.h"

namespace lattix {

namespace {

// "1,2,...,count", the first item written as "first".
std::string NumberList(int32_t count, const char* first) {
    std::string list = first;
    for (int32_t item = 2; item <= count; ++item) list += "," + std::to_string(item);
    return list;
}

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
    for (int32_t i = 0; i < kSwitchCount; ++i) {
        labels[kFirstSwitchOutputPin + i] = "Switch " + std::to_string(i + 1);
        labels[kFirstLevelPin + i] = "Level " + std::to_string(i + 1);
    }
    return labels;
}

}  // namespace

const char* PinLabel(int32_t index) {
    static const std::array<std::string, kLastPin + 1> labels = MakeLabels();
    return index >= 0 && index <= kLastPin ? labels[static_cast<size_t>(index)].c_str() : "";
}

const char* PresetList() {
    static const std::string list = NumberList(kPresetCount, "1");
    return list.c_str();
}

const char* DisplayStartList() {
    static const std::string list = NumberList(kSwitchCount, "1");
    return list.c_str();
}

const char* LevelsDisplayedList() {
    static const std::string list = NumberList(kSwitchCount, "1=1");
    return list.c_str();
}

}  // namespace lattix
