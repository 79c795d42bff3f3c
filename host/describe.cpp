/*
 * Turns a plug-in's descriptor and pins into text. The descriptor is read first; then a DSP object
 * is made just to be asked for its pins one by one, and is shut down at the end.
 */
#include "describe.h"

#include <cstring>
#include <sstream>

#include "pin_codes.h"
#include "plugin_library.h"
#include "se_dsp_opcodes.h"
#include "se_pin_properties.h"

namespace host {

namespace {

// Null gives (none) while an empty text gives a pair of quotes, so the two stay distinct. Line
// breaks are escaped to keep each pin on one line.
std::string Quoted(const char* text) {
    if (text == nullptr) return "(none)";
    std::string result = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') result += "\\n";
        else if (*p == '"') result += "\\\"";
        else result += *p;
    }
    return result + "\"";
}

// Answers 0 to whatever the object asks of its host.
intptr_t SilentCallback(void*, int32_t, int32_t, int32_t, void*, float) { return 0; }

}  // namespace

std::string DescribeLibrary(PluginLibrary& library) {
    std::ostringstream out;
    SEModuleDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    out << "== " << library.Name() << "\n";
    if (library.GetModuleProperties(0, &descriptor) != 1) {
        out << "  getModuleProperties(0) failed\n";
        return out.str();
    }
    out << "  name:    " << Quoted(descriptor.moduleName) << "\n";
    out << "  id:      " << Quoted(descriptor.uniqueId) << "\n";
    out << "  about:   " << Quoted(descriptor.aboutText) << "\n";
    out << "  flags:   module 0x" << std::hex << descriptor.moduleFlags << ", gui 0x" << descriptor.guiFlags
        << std::dec << ", sdk " << descriptor.sdkVersion << "\n";

    auto* block = static_cast<SEDspEntryBlock*>(library.MakeModule(0, MODULE_TYPE_DSP, &SilentCallback, 0));
    if (block == nullptr) {
        out << "  makeModule gave no DSP object\n";
        return out.str();
    }
    out << "  pins:\n";
    // No pin count is asked for: the first index answered with 0 ends the list.
    for (int32_t index = 0;; ++index) {
        SEPinProperties pin;
        std::memset(&pin, 0, sizeof pin);
        if (block->dispatch(block, DSPCMD_DESCRIBE_PIN, index, 0, &pin, 0.0f) == 0) break;
        // The label is copied out before the next describe call, as numbered labels of a run share
        // one buffer.
        out << "    " << index << "  " << Quoted(pin.label) << "  " << DirectionName(pin.direction) << "  "
            << DataTypeName(pin.datatype) << "  initial " << Quoted(pin.initialText) << "  extra "
            << Quoted(pin.extraText) << "  flags " << FlagNames(pin.flags)
            << (pin.variable != nullptr ? "  bound" : "  unbound");
        if (pin.reserved != 0) out << "  reserved " << pin.reserved;
        out << "\n";
    }
    block->dispatch(block, DSPCMD_SHUTDOWN, 0, 0, nullptr, 0.0f);
    return out.str();
}

}  // namespace host
