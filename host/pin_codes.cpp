#include "pin_codes.h"

#include <cstdio>

#include "se_pin_properties.h"

namespace host {

std::string DirectionName(int32_t direction) {
    switch (direction) {
    case DR_INPUT: return "DR_INPUT";
    case DR_OUT: return "DR_OUT";
    case DR_SETTING: return "DR_SETTING";
    default: return "DR_" + std::to_string(direction);
    }
}

std::string DataTypeName(int32_t datatype) {
    switch (datatype) {
    case DT_CHOICE: return "DT_CHOICE";
    case DT_STRING: return "DT_STRING";
    case DT_SWITCH: return "DT_SWITCH";
    case DT_FSAMPLE: return "DT_FSAMPLE";
    case DT_FLOAT32: return "DT_FLOAT32";
    case DT_INT32: return "DT_INT32";
    default: return "DT_" + std::to_string(datatype);
    }
}

std::string FlagNames(int32_t flags) {
    static const struct {
        int32_t bit;
        const char* name;
    } kFlags[] = {
        {IO_GLOBAL_STORE, "IO_GLOBAL_STORE"},       {IO_HOST_FLAG_4, "IO_HOST_FLAG_4"},
        {IO_REPEAT_TO_FILL, "IO_REPEAT_TO_FILL"},   {IO_FILE_PATH, "IO_FILE_PATH"},
        {IO_PRIVATE, "IO_PRIVATE"},                 {IO_HOST_FLAG_200, "IO_HOST_FLAG_200"},
        {IO_UI_COMMUNICATION, "IO_UI_COMMUNICATION"}, {IO_HOST_FLAG_4000, "IO_HOST_FLAG_4000"},
        {IO_UI_AND_DSP, "IO_UI_AND_DSP"},           {IO_PATCH_STORE, "IO_PATCH_STORE"},
        {IO_HOST_FLAG_20000, "IO_HOST_FLAG_20000"},
    };
    if (flags == 0) return "0";
    std::string names;
    int32_t rest = flags;
    for (const auto& flag : kFlags) {
        if ((flags & flag.bit) == 0) continue;
        if (!names.empty()) names += "|";
        names += flag.name;
        rest &= ~flag.bit;
    }
    if (rest != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(rest));
        if (!names.empty()) names += "|";
        names += hex;
    }
    return names;
}

}  // namespace host
