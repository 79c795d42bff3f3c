// Process-wide test hooks. A test executable exports one record through
// qv_platform_test_hooks(); every copy of the kernel services in the process
// (the test's own and each loaded plug-in's) finds it by name, so a test can
// fix the tick count and catch warning boxes inside plug-ins as well.
#pragma once

#include <cstdint>

extern "C" {
struct QvPlatformHooks {
    uint32_t size;      // sizeof(QvPlatformHooks), for later growth
    int32_t tickFixed;  // nonzero: TickCount() answers tick
    uint32_t tick;
    // Records a warning box and answers its button (1, OK); null: none.
    int32_t (*warningBox)(const char* caption, const char* text);
};
typedef QvPlatformHooks* (*QvPlatformHooksFunction)();
}

namespace platform {

constexpr const char* kTestHooksSymbol = "qv_platform_test_hooks";

// The record the executable exports, or null outside tests. Looked up once.
const QvPlatformHooks* TestHooks();

}  // namespace platform
