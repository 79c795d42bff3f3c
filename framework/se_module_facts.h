// A module's static facts, the one record the framework turns into its
// descriptor (getModuleProperties):
//
//   constexpr SEModuleFacts kFacts = {"QV_Example", "Example_QV2010", "Example\nVer:3.00\n\n",
//                                     SDK_VERSION_2240};
//   constexpr SEModuleFacts kDrawing = {"QV_Box", "Box_QV2010", kAbout, SDK_VERSION_2240,
//                                       {}, GUI_FLAG_DRAWS | GUI_FLAG_100};  // module flags not set
#pragma once

#include <cstdint>

#include "se_entry.h"

// A descriptor flag word the module declares, or leaves as the host passed it ({}).
struct SEDescriptorFlags {
    constexpr SEDescriptorFlags() = default;
    constexpr SEDescriptorFlags(int32_t bits) : set(true), bits(bits) {}  // NOLINT: flags read as plain bits

    bool set = false;
    int32_t bits = 0;
};

struct SEModuleFacts {
    const char* moduleName;
    const char* uniqueId;  // ignored when buildUniqueId is given
    const char* aboutText;
    int32_t sdkVersion;
    SEDescriptorFlags moduleFlags = {};
    SEDescriptorFlags guiFlags = {};
    // An identifier made at run time, kept by the module in a library-global buffer.
    const char* (*buildUniqueId)() = nullptr;
};

// Stores the texts, the declared flags and sdkVersion; the rest of the record stays as it was.
inline void SEFillDescriptor(const SEModuleFacts& facts, SEModuleDescriptor* descriptor) {
    descriptor->moduleName = facts.moduleName;
    descriptor->uniqueId = facts.buildUniqueId != nullptr ? facts.buildUniqueId() : facts.uniqueId;
    descriptor->aboutText = facts.aboutText;
    if (facts.moduleFlags.set) descriptor->moduleFlags = facts.moduleFlags.bits;
    if (facts.guiFlags.set) descriptor->guiFlags = facts.guiFlags.bits;
    descriptor->sdkVersion = facts.sdkVersion;
}
