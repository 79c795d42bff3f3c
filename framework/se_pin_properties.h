// The description of one pin, as DescribePin fills it and the host reads it
// through DSPCMD_DESCRIBE_PIN, and the codes used in it.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    DR_INPUT = 0,
    DR_OUT = 1,
    DR_SETTING = 3,  // a configuration pin; the framework treats it as an input
};

enum : int32_t {
    DT_CHOICE = 0,    // int16 variable: the chosen item's value
    DT_STRING = 1,    // no variable used by the framework; char* for hidden DSP-side texts
    DT_SWITCH = 4,    // one byte: 0 off, nonzero on
    DT_FSAMPLE = 5,   // float* variable: the current block's buffer
    DT_FLOAT32 = 6,   // float variable
    DT_INT32 = 8,     // int32 variable
};

enum : int32_t {
    IO_GLOBAL_STORE = 0x2,
    IO_HOST_FLAG_4 = 0x4,
    IO_REPEAT_TO_FILL = 0x8,      // on the last pin: repeated over the remaining slots
    IO_FILE_PATH = 0x10,          // extraText is the file extension without the dot
    IO_PRIVATE = 0x100,
    IO_HOST_FLAG_200 = 0x200,
    IO_UI_COMMUNICATION = 0x400,  // a GUI pin: no SEPin unless IO_UI_AND_DSP is set too
    IO_HOST_FLAG_4000 = 0x4000,
    IO_UI_AND_DSP = 0x8000,       // a GUI pin that the DSP side handles as well
    IO_PATCH_STORE = 0x10000,     // only on IO_PRIVATE, GUI or output pins
    IO_HOST_FLAG_20000 = 0x20000,
};

enum : int32_t {
    PS_STATIC = 0,
    PS_ONE_CHANGE = 1,
    PS_STREAMING = 2,
};

struct SEPinProperties {
    void* variable;           // the module member holding the value, or null
    int32_t direction;        // DR_ code
    int32_t datatype;         // DT_ code
    const char* label;        // shown to the user
    const char* initialText;  // default value as text ("250.00"), or null
    const char* extraText;    // item list, "max,min,max,min" range or file extension, or null
    int32_t flags;            // IO_ bits
    int32_t reserved;         // 0
};
static_assert(sizeof(SEPinProperties) == 32, "pin description layout");
static_assert(offsetof(SEPinProperties, variable) == 0, "pin description layout");
static_assert(offsetof(SEPinProperties, direction) == 4, "pin description layout");
static_assert(offsetof(SEPinProperties, datatype) == 8, "pin description layout");
static_assert(offsetof(SEPinProperties, label) == 12, "pin description layout");
static_assert(offsetof(SEPinProperties, initialText) == 16, "pin description layout");
static_assert(offsetof(SEPinProperties, extraText) == 20, "pin description layout");
static_assert(offsetof(SEPinProperties, flags) == 24, "pin description layout");
static_assert(offsetof(SEPinProperties, reserved) == 28, "pin description layout");

// A pin the DSP side handles, and so gets an SEPin slot.
constexpr bool IsDspSidePin(int32_t flags) {
    return (flags & IO_UI_COMMUNICATION) == 0 || (flags & IO_UI_AND_DSP) != 0;
}
