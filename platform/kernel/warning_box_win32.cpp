/*
 * Hands the warning to the test hook if there is one, otherwise blocks in MessageBoxA until it is
 * closed.
 */
#include "warning_box.h"

#include <windows.h>

#include "test_hooks.h"

namespace platform {

int32_t WarningBox(const char* caption, const char* text) {
    const QvPlatformHooks* hooks = TestHooks();
    if (hooks && hooks->warningBox) return hooks->warningBox(caption, text);
    MessageBoxA(nullptr, text, caption, MB_OK);
    return kWarningBoxOk;
}

}  // namespace platform
