/*
 * Owns the hook record and the list of recorded boxes. The executable exports the record's
 * address, so a change made by the setters reaches callers that hold the pointer already.
 */
#include "test_hooks_provider.h"

#include "test_hooks.h"

#if defined(_WIN32)
#define QV_EXPORT_FROM_EXECUTABLE __declspec(dllexport)
#else
#define QV_EXPORT_FROM_EXECUTABLE __attribute__((visibility("default")))
#endif

namespace platform {
namespace testing {
namespace {

std::vector<WarningBoxRecord>& Boxes() {
    // Function-local, so the list is constructed by the first call that needs it.
    static std::vector<WarningBoxRecord> boxes;
    return boxes;
}

int32_t RecordWarningBox(const char* caption, const char* text) {
    Boxes().push_back({caption ? caption : "", text ? text : ""});
    return 1;  // OK
}

// The tick starts unfixed, while box recording is on from the start.
QvPlatformHooks g_hooks = {sizeof(QvPlatformHooks), 0, 0, &RecordWarningBox};

}  // namespace

void SetTickCount(uint32_t tick) {
    g_hooks.tick = tick;
    g_hooks.tickFixed = 1;
}

void ReleaseTickCount() { g_hooks.tickFixed = 0; }

const std::vector<WarningBoxRecord>& WarningBoxes() { return Boxes(); }
void ClearWarningBoxes() { Boxes().clear(); }

}  // namespace testing
}  // namespace platform

extern "C" QV_EXPORT_FROM_EXECUTABLE QvPlatformHooks* qv_platform_test_hooks() {
    return &platform::testing::g_hooks;
}
