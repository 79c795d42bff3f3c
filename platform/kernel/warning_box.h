// A modal warning box with an OK button and no owner window. Inside a test
// executable the process-wide hook records it instead and nothing blocks.
#pragma once

#include <cstdint>

namespace platform {

constexpr int32_t kWarningBoxOk = 1;

// The button that closed the box: always kWarningBoxOk.
int32_t WarningBox(const char* caption, const char* text);

}  // namespace platform
