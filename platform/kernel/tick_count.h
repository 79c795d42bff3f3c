// The millisecond tick count: 32 bits, wrapping about every 49.7 days.
// Tests fix it through the process-wide hooks (test_hooks_provider.h).
#pragma once

#include <cstdint>

namespace platform {

uint32_t TickCount();

}  // namespace platform
