/*
 * Asks the loader for a symbol of the running executable and keeps the answer, found or null, in a
 * function-local static, so later calls cost no lookup.
 */
#include "test_hooks.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace platform {
namespace {

const QvPlatformHooks* FindHooks() {
#if defined(_WIN32)
    FARPROC found = GetProcAddress(GetModuleHandleA(nullptr), kTestHooksSymbol);
#else
    void* found = dlsym(RTLD_DEFAULT, kTestHooksSymbol);
#endif
    if (!found) return nullptr;
    // Through the generic function type: the symbol is the executable's C function.
    QvPlatformHooksFunction get = reinterpret_cast<QvPlatformHooksFunction>(reinterpret_cast<void (*)()>(found));
    const QvPlatformHooks* hooks = get();
    // A record smaller than this build's struct counts as absent, which keeps callers from reading
    // fields past its end.
    return hooks && hooks->size >= sizeof(QvPlatformHooks) ? hooks : nullptr;
}

}  // namespace

const QvPlatformHooks* TestHooks() {
    static const QvPlatformHooks* const hooks = FindHooks();
    return hooks;
}

}  // namespace platform
