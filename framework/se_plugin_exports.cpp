// The two exports of every plug-in library, and its library entry.
#include "se_plugin.h"

SE_EXPORT int32_t getModuleProperties(int32_t index, SEModuleDescriptor* descriptor) {
    if (index != 0 || descriptor == nullptr) return 0;
    SEPluginDescribe(descriptor);
    return 1;
}

SE_EXPORT void* makeModule(int32_t index, int32_t type, SEHostCallback callback, int32_t hostReserved) {
    if (index != 0) return nullptr;
    switch (type) {
    case MODULE_TYPE_DSP:
        if (SEModule_base* object = CreateDspObject(callback, hostReserved)) return object->EntryBlock();
        return nullptr;
    case MODULE_TYPE_GUI:
        if (SEGUI_base* object = CreateGuiObject(callback, hostReserved)) return object->EntryBlock();
        return nullptr;
    default:
        return nullptr;
    }
}

#if defined(_WIN32)
// The library's entry. Every notification is handed on to the C runtime's
// own start-up (static initialisation, thread-local data), which in turn
// calls DllEntryPoint as its user hook: that inner call has nothing to add.
// The loader serialises notifications, so a plain flag tells the two apart.
extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);
static bool g_insideRuntimeStartup = false;
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (g_insideRuntimeStartup) return TRUE;
    g_insideRuntimeStartup = true;
    DllMainCRTStartup(instance, reason, reserved);
    g_insideRuntimeStartup = false;
    return TRUE;
}
#endif
