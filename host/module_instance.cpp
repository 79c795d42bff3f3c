// Creating an instance's objects and routing their requests.
#include "module_instance.h"

#include <cstring>
#include <stdexcept>

#include "host_internal.h"

namespace host {

using namespace internal;

// The drivers receive a reference to an instance that is still being built. MakeObject is called
// from the body, when all members exist, because requests from the plug-in's constructor already
// reach m_dsp. The pins are described last, from the entry block just adopted.
ModuleInstance::ModuleInstance(Host& host, PluginLibrary& library, int32_t hostReserved, int32_t serial)
    : m_host(&host), m_library(&library), m_hostReserved(hostReserved), m_serial(serial), m_records(host), m_dsp(*this), m_gui(*this) {
    std::memset(&m_descriptor, 0, sizeof m_descriptor);
    library.GetModuleProperties(0, &m_descriptor);
    m_dsp.Adopt(static_cast<SEDspEntryBlock*>(MakeObject(MODULE_TYPE_DSP)));
    m_pins.Describe(m_dsp.Entry());
}

// Ends the GUI object first. A caller that needs the opposite order has to shut both down earlier,
// as WritePanel does.
ModuleInstance::~ModuleInstance() {
    m_gui.Shutdown();
    m_dsp.Shutdown();
}

void* ModuleInstance::MakeObject(int32_t type) {
    Creating() = Creation{this, type};
    void* entry = m_library->MakeModule(0, type, &Callback, m_hostReserved);
    // Cleared before the null check, so a failed creation cannot claim a later callback from an
    // unknown block; Callback answers that one with 0.
    Creating() = Creation{};
    if (entry == nullptr)
        throw std::runtime_error(std::string("makeModule gave no ") + (type == MODULE_TYPE_DSP ? "DSP" : "GUI") +
                                 " object for " + m_library->Path());
    Registry()[entry] = this;
    return entry;
}

// The one callback of every object: the caller is found by its entry block.
intptr_t ModuleInstance::Callback(void* entry, int32_t opcode, int32_t index, int32_t value, void* pointer,
                                  float number) {
    auto found = Registry().find(entry);
    if (found == Registry().end()) {
        // An object still inside makeModule: learn its block now.
        const Creation creation = Creating();
        if (creation.instance == nullptr || entry == nullptr) return 0;
        // Stored at once, because the comparison below picks the driver by Entry(), before
        // MakeObject has returned its result to Adopt.
        if (creation.type == MODULE_TYPE_DSP) creation.instance->m_dsp.m_entry = static_cast<SEDspEntryBlock*>(entry);
        else creation.instance->m_gui.m_entry = static_cast<SEGuiEntryBlock*>(entry);
        found = Registry().emplace(entry, creation.instance).first;
    }
    ModuleInstance* instance = found->second;
    if (entry == instance->m_dsp.Entry()) return instance->m_dsp.OnRequest(opcode, index, value, pointer, number);
    return instance->m_gui.OnRequest(opcode, index, value, pointer, number);
}

}  // namespace host
