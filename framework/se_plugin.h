// What each plug-in supplies to the exported entry points, which the framework
// writes once (se_plugin_exports.cpp). A module's source states its classes:
//
//   void FillModuleDescriptor(SEModuleDescriptor* d) { ... }
//   SE_DECLARE_PLUGIN(Module, GuiModule)
#pragma once

#include <new>

#include "se_entry.h"
#include "se_gui_base.h"
#include "se_module_base.h"

// Stores the module's texts and, where it declares them, its flags, and always sdkVersion.
void FillModuleDescriptor(SEModuleDescriptor* descriptor);
SEModule_base* CreateDspObject(SEHostCallback callback, int32_t hostReserved);
SEGUI_base* CreateGuiObject(SEHostCallback callback, int32_t hostReserved);

#define SE_DECLARE_PLUGIN(DspClass, GuiClass)                                           \
    SEModule_base* CreateDspObject(SEHostCallback callback, int32_t hostReserved) {     \
        return new (std::nothrow) DspClass(callback, hostReserved);                     \
    }                                                                                   \
    SEGUI_base* CreateGuiObject(SEHostCallback callback, int32_t hostReserved) {        \
        return new (std::nothrow) GuiClass(callback, hostReserved);                     \
    }
