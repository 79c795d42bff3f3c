/*
 * Answers the hook's tick while it is fixed, otherwise the monotonic clock in milliseconds.
 */
#include "tick_count.h"

#include <time.h>

#include "test_hooks.h"

namespace platform {

uint32_t TickCount() {
    const QvPlatformHooks* hooks = TestHooks();
    if (hooks && hooks->tickFixed) return hooks->tick;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying, so the product cannot overflow a 32-bit time_t.
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);  // wraps like the system's count
}

}  // namespace platform
