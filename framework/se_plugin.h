// What each plug-in supplies to the exported entry points, which the framework
// writes once (se_plugin_exports.cpp). A module's source states its facts and
// classes in one line:
//
//   SE_DECLARE_PLUGIN(kFacts, Module)             // no GUI behaviour: the framework's GUI object
//   SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
//
// kFacts is a namespace-scope constexpr SEModuleFacts (se_module_facts.h).
#pragma once

#include <new>

#include "se_entry.h"
#include "se_gui_base.h"
#include "se_module.h"
#include "se_module_base.h"
#include "se_module_facts.h"

// Fills the descriptor for getModuleProperties.
void SEPluginDescribe(SEModuleDescriptor* descriptor);
SEModule_base* CreateDspObject(SEHostCallback callback, int32_t hostReserved);
SEGUI_base* CreateGuiObject(SEHostCallback callback, int32_t hostReserved);

namespace se_plugin_detail {

template <const SEModuleFacts& Facts, class Dsp, class Gui = SEGUI_base>
struct Plugin {
    using DspClass = Dsp;
    using GuiClass = Gui;
    static void Describe(SEModuleDescriptor* descriptor) { SEFillDescriptor(Facts, descriptor); }
};

}  // namespace se_plugin_detail

#define SE_DECLARE_PLUGIN(...)                                                                        \
    using SEDeclaredPlugin = se_plugin_detail::Plugin<__VA_ARGS__>;                                   \
    void SEPluginDescribe(SEModuleDescriptor* descriptor) { SEDeclaredPlugin::Describe(descriptor); } \
    SEModule_base* CreateDspObject(SEHostCallback callback, int32_t hostReserved) {                   \
        return new (std::nothrow) SEDeclaredPlugin::DspClass(callback, hostReserved);                 \
    }                                                                                                 \
    SEGUI_base* CreateGuiObject(SEHostCallback callback, int32_t hostReserved) {                      \
        return new (std::nothrow) SEDeclaredPlugin::GuiClass(callback, hostReserved);                 \
    }
