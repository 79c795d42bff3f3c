// The morph bank's facts, the same in every build but for the name and id.
#pragma once

#include "se_module_facts.h"

namespace strata {

constexpr const char* kMorphAboutText =
    "Strata Settings with Morph & User Presets\n"
    "Ver:2.91\n"
    "\n"
    "Set ShadingX or ShadingY to '1000 + %' for Global shading";

constexpr SEModuleFacts MorphFacts(const char* moduleName, const char* uniqueId) {
    return {moduleName, uniqueId, kMorphAboutText, SDK_VERSION_2240, MODULE_FLAG_200, GUI_FLAG_DRAWS | GUI_FLAG_100};
}

}  // namespace strata
