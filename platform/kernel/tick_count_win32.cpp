/*
 * Answers the hook's tick while it is fixed, otherwise the system's count.
 */
#include "tick_count.h"

#include <windows.h>

#include "test_hooks.h"

namespace platform {

uint32_t TickCount() {
    const QvPlatformHooks* hooks = TestHooks();
    if (hooks && hooks->tickFixed) return hooks->tick;
    return GetTickCount();
}

}  // namespace platform
