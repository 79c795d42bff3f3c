// Pin indices of ZT_Slotrow-Text; both objects use them. Every pin is a GUI
// pin, so the DSP side binds none.
#pragma once

#include <cstdint>

namespace slotrow {

enum Pin : int32_t {
    kGlobalStore = 0,  // "Input", kept once for all patches
    kPatchStore = 1,   // "Input", kept with the patch
    kTextToWrite = 2,  // "Input"
    kReadIndex = 3,
    kWriteIndex = 4,
    kWrite = 5,
    kClear = 6,
    kOutputIn = 7,     // "Output" in
    kOutputOut = 8,    // "Output" out
    kMode = 9,         // kGlobalMode, otherwise "Per Patch"
    kPinCount = 10,
};

// "Mode" value of "Global": the items live in the global store pin.
constexpr int32_t kGlobalMode = 0;

}  // namespace slotrow
