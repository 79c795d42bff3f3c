#include "warning_box.h"

#include <cstdio>

#include "test_hooks.h"

namespace platform {

// No desktop to show a box on: the warning goes to the error stream and is
// answered with OK at once.
int32_t WarningBox(const char* caption, const char* text) {
    const QvPlatformHooks* hooks = TestHooks();
    if (hooks && hooks->warningBox) return hooks->warningBox(caption, text);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return kWarningBoxOk;
}

}  // namespace platform
