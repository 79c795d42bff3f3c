// The switch grid's pin labels and item lists.
#pragma once

#include <cstdint>

namespace lattix {

// The label of a described pin; the numbered runs read "Switch 1" and "Level 1" on.
const char* PinLabel(int32_t index);
const char* PresetList();           // "1,2,...,8": values 0-7
const char* DisplayStartList();     // "1,2,...,64": values 0-63
const char* LevelsDisplayedList();  // "1=1,2,...,64": values 1-64

}  // namespace lattix
