// The facts of a ZT_ module: its identifier is formatted at run time from the
// module name and its version text, into a buffer the library keeps for as
// long as it is loaded; guiFlags is GUI_FLAG_100, sdkVersion 2230, and
// moduleFlags stays as the host passed it.
//
//   constexpr char kName[] = "ZT_Folderscan1";
//   constexpr char kVersion[] = "1.0.3";
//   constexpr SEModuleFacts kFacts = ZtModuleFacts<kName, kVersion, 250>("ZT_Folderscan1 module v1.0.3");
#pragma once

#include <cstddef>

#include "se_module_facts.h"

// "kelbrun <name> <version>+", cut to the buffer and always terminated.
const char* FormatZtUniqueId(char* buffer, size_t bufferSize, const char* name, const char* version);

// Each request formats the identifier again into the same buffer.
template <const char* kName, const char* kVersion, size_t kBufferSize>
const char* BuildZtUniqueId() {
    static char identifier[kBufferSize];
    return FormatZtUniqueId(identifier, sizeof identifier, kName, kVersion);
}

// The about text is given whole: its version need not be the identifier's.
template <const char* kName, const char* kVersion, size_t kBufferSize>
constexpr SEModuleFacts ZtModuleFacts(const char* aboutText) {
    return {kName, nullptr, aboutText, SDK_VERSION_2230, {}, GUI_FLAG_100,
            &BuildZtUniqueId<kName, kVersion, kBufferSize>};
}
