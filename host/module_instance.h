// One module placed on a Host: its library, its description, and the four
// roles a test reaches through it:
//
//   Pins()     the described pins and the values the host holds for them
//   Dsp()      the DSP object, driven as the host's audio thread would
//   Gui()      the GUI object, driven as the host's GUI thread would
//   Records()  what either object sent the host
#pragma once

#include <cstdint>

#include "dsp_driver.h"
#include "gui_driver.h"
#include "pin_store.h"
#include "plugin_library.h"
#include "recorder.h"
#include "se_entry.h"

namespace host {

class Host;

class ModuleInstance {
public:
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    const SEModuleDescriptor& Descriptor() const { return m_descriptor; }
    PluginLibrary& Library() const { return *m_library; }
    Host& Owner() const { return *m_host; }

    PinStore& Pins() { return m_pins; }
    const PinStore& Pins() const { return m_pins; }
    DspDriver& Dsp() { return m_dsp; }
    const DspDriver& Dsp() const { return m_dsp; }
    GuiDriver& Gui() { return m_gui; }
    const GuiDriver& Gui() const { return m_gui; }
    Recorder& Records() { return m_records; }
    const Recorder& Records() const { return m_records; }

private:
    friend class Host;
    friend class DspDriver;
    friend class GuiDriver;

    ModuleInstance(Host& host, PluginLibrary& library, int32_t hostReserved, int32_t serial);
    // A new object of the library (MODULE_TYPE_DSP or MODULE_TYPE_GUI) whose
    // requests come to this instance, from inside its constructor on.
    void* MakeObject(int32_t type);
    int32_t Serial() const { return m_serial; }
    static intptr_t Callback(void* entry, int32_t opcode, int32_t index, int32_t value, void* pointer, float number);

    Host* m_host;
    PluginLibrary* m_library;
    int32_t m_hostReserved;
    int32_t m_serial;
    SEModuleDescriptor m_descriptor{};
    PinStore m_pins;
    Recorder m_records;
    DspDriver m_dsp;
    GuiDriver m_gui;
};

}  // namespace host
